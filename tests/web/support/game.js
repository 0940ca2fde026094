// The page on a phone in Debian's Chromium: a server of our own serve code
// over a built web folder, a 390 × 844 touch screen at density 2, and
// Playwright's fake clock, paused, so every frame is 16 ms of game time and
// runs are repeatable: game time moves only when a test says so.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { createServer } from '../../../frontends/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../../..');
// The page built from the story content, and the one built from the test fixture content.
export const webDir = process.env.MW_WEB_DIR || path.join(root, 'build-web/web');
export const fixtureDir = process.env.MW_WEB_FIXTURE_DIR || path.join(root, 'build-web/web-fixture');

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export async function serve(dir) {
  const server = createServer(dir);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

// Anything the page's Content-Security-Policy blocks is told as a console
// error, so a suite that checks for none notices a page the policy breaks.
export async function watchPolicy(page) {
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      console.error(`securitypolicyviolation: ${e.effectiveDirective} blocked ${e.blockedURI || 'inline'}` +
        (e.sourceFile ? ` in ${e.sourceFile}:${e.lineNumber}` : ''));
    });
  });
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.MW_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Chromium's sandbox refuses to start as root (CI containers).
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
}

export class Phone {
  static async open(browser, url, { context: existing, before } = {}) {
    const context = existing || (await browser.newContext(PHONE));
    const page = await context.newPage();
    const phone = new Phone(context, page, url);
    page.on('console', (m) => phone.console.push({ type: m.type(), text: m.text() }));
    page.on('pageerror', (e) => phone.console.push({ type: 'pageerror', text: String(e) }));
    await watchPolicy(page);
    if (before) await before(page);
    // Paused from the start: frames happen only when a test runs the clock.
    await page.clock.install({ time: 0 });
    await page.clock.pauseAt(1000);
    await phone.load();
    return phone;
  }

  constructor(context, page, url) {
    this.context = context;
    this.page = page;
    this.url = url;
    this.console = [];
  }

  async load() {
    await this.page.goto(this.url);
    await this.page.evaluate(() => window.meanwhile.ready);
  }

  async reload() {
    this.console = [];
    await this.page.reload();
    await this.page.evaluate(() => window.meanwhile.ready);
  }

  // Game time passes: a frame each 16 ms.
  async run(seconds) { await this.page.clock.runFor(Math.round(seconds * 1000)); }

  trace() { return this.page.evaluate(() => window.meanwhile.trace); }
  lines() { return this.trace().then((t) => t.filter((r) => r.kind === 'line')); }
  rect(name) { return this.page.evaluate((n) => window.meanwhile.objectRect(n), name); }
  text(name) { return this.page.evaluate((n) => window.meanwhile.objectText(n), name); }

  // Runs the game a little at a time until `check` holds; at most `seconds` of game time.
  async until(check, seconds, what) {
    for (let t = 0; t <= seconds; t += 0.1) {
      const v = await check();
      if (v) return v;
      await this.run(0.1);
    }
    throw new Error(`not within ${seconds} s of game time: ${what}`);
  }

  async untilObject(name, seconds = 10) {
    return this.until(async () => {
      const r = await this.rect(name);
      return r && r.width > 0 && r.height > 0 ? r : null;
    }, seconds, `an active object named ${name}`);
  }

  async tap(x, y) {
    await this.page.touchscreen.tap(x, y);
    await this.run(0.1);
  }

  async tapCentre() { await this.tap(195, 422); }

  async tapObject(name) {
    const r = await this.untilObject(name);
    await this.tap(r.x + r.width / 2, r.y + r.height / 2);
  }

  // One finger from the centre of `from` to the centre of `to`, in `steps` moves a frame apart.
  async drag(from, to, steps = 20) {
    const cdp = await this.context.newCDPSession(this.page);
    const point = (x, y) => [{ x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.x, from.y) });
    await this.run(0.05);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchMove', touchPoints: point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t),
      });
      await this.run(0.02);
    }
    await this.run(0.2);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await this.run(0.1);
    await cdp.detach();
  }

  // Taps until the next line is put into a balloon; the line's record.
  async advance(seconds = 6) {
    await this.until(async () => (await this.lines()).length > 0, seconds, 'a first line');
    const before = (await this.lines()).length;
    return this.until(async () => {
      const lines = await this.lines();
      if (lines.length > before) return lines[lines.length - 1];
      await this.tapCentre();
      return null;
    }, seconds, 'the next line');
  }

  // Taps (to finish typing and move on) until a line saying `text` has been shown.
  async untilLine(text, seconds = 10) {
    return this.until(async () => {
      const line = (await this.lines()).find((l) => l.text === text);
      if (!line) await this.tapCentre();
      return line;
    }, seconds, `the line '${text}'`);
  }

  // Plays on until the game offers a decision, without knowing the story:
  // taps move lines on, and when nothing happens for a while the next scene
  // object a tap can reach (a light to switch, an item to take) is tapped,
  // in turn. The decision's record ("options", with its captions).
  async toDecision(seconds = 90) {
    let quiet = 0, next = 0, seen = 0;
    return this.until(async () => {
      const trace = await this.trace();
      const options = trace.find((r) => r.kind === 'options');
      if (options) return options;
      quiet = trace.length === seen ? quiet + 1 : 0;
      seen = trace.length;
      if (quiet < 4) {
        await this.tapCentre();
        return null;
      }
      const objects = (await this.page.evaluate(() => window.meanwhile.tappableObjects()))
        .filter((o) => o.width > 0 && o.x + o.width / 2 > 0 && o.x + o.width / 2 < 390 && o.y + o.height / 2 > 0 &&
          o.y + o.height / 2 < 844);
      if (objects.length) {
        const o = objects[next++ % objects.length];
        await this.tap(o.x + o.width / 2, o.y + o.height / 2);
      }
      return null;
    }, seconds, 'a decision');
  }

  async close() { await this.context.close(); }
}

export const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
