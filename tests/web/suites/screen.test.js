// The page on a phone's whole screen: a long phone shows the scene to every
// edge (no bars), a phone held sideways gets a card and the game holds
// still behind it, a wide desktop window still plays, and loading never
// shows a white page or a blank canvas.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Phone, launch, serve, webDir } from '../support/game.js';

const TALL = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SIDEWAYS = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1200, height: 800 }, deviceScaleFactor: 1 };

let browser, server;
before(async () => {
  browser = await launch();
  server = await serve(webDir);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function open(options) {
  const context = await browser.newContext(options);
  return Phone.open(browser, server.url, { context });
}

// A screenshot's pixels, read back in the page: rows of [r, g, b].
async function pixels(page, png) {
  // Read in a page of its own: the game's page may fetch only its own files, not a data: URL.
  const reader = await page.context().newPage();
  try {
    return await reader.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const d = ctx.getImageData(0, 0, img.width, img.height).data;
    const row = (y) => {
      const out = [];
      for (let x = 0; x < img.width; x++) out.push([d[4 * (y * img.width + x)], d[4 * (y * img.width + x) + 1], d[4 * (y * img.width + x) + 2]]);
      return out;
    };
    let white = 0, sum = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] > 235 && d[i + 1] > 235 && d[i + 2] > 235) white++;
      sum += (d[i] + d[i + 1] + d[i + 2]) / 3;
    }
    const n = d.length / 4;
    return { width: img.width, height: img.height, top: row(0), bottom: row(img.height - 1), white: white / n, mean: sum / n };
    }, png.toString('base64'));
  } finally {
    await reader.close();
  }
}

const black = (p) => p[0] + p[1] + p[2] === 0;

test('a 390 × 844 phone at density 3 shows the scene to every edge, the HUD at its edges', async () => {
  const phone = await open(TALL);
  try {
    await phone.until(async () => (await phone.lines())[0], 5, 'the first line');
    await phone.run(1);
    const page = phone.page;
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('game');
      const r = c.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, pixels: [c.width, c.height],
        visibility: getComputedStyle(c).visibility };
    });
    assert.deepEqual(canvas, { x: 0, y: 0, width: 390, height: 844, pixels: [780, 1688], visibility: 'visible' });

    const shot = await pixels(page, await page.screenshot({ animations: 'allow' }));
    assert.equal(shot.height, 2532);
    for (const [name, row] of [['top', shot.top], ['bottom', shot.bottom]]) {
      const bars = row.filter(black).length / row.length;
      assert.ok(bars < 0.05, `the ${name} pixel row is the scene, not a black bar (${(100 * bars).toFixed(1)} % black)`);
    }
    // Edge-anchored buttons follow the screen's edges (40 reference pixels in), not a letterboxed 9:16 area.
    const haptics = await phone.rect('Haptics');
    assert.ok(haptics.y > 0 && haptics.y < 30, `the haptics button near the top edge: ${JSON.stringify(haptics)}`);
    assert.ok(haptics.x + haptics.width > 360 && haptics.x + haptics.width < 390, JSON.stringify(haptics));

    // A notch and a home bar (the page's env(safe-area-inset-*)): the HUD moves clear, the scene still fills it all.
    const cdp = await phone.context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    await phone.run(0.5);
    const below = await phone.rect('Haptics');
    assert.ok(Math.abs(below.y - (haptics.y + 47)) < 1, `the haptics button 47 px lower: ${JSON.stringify(below)}`);
    const notched = await pixels(page, await page.screenshot({ animations: 'allow' }));
    assert.ok(notched.top.filter(black).length / notched.top.length < 0.05, 'the scene still reaches the top edge');
    await cdp.detach();
    const errors = phone.console.filter((c) => c.type === 'error' || c.type === 'pageerror');
    assert.deepEqual(errors, []);
  } finally {
    await phone.close();
  }
});

test('a phone held sideways shows the turn card, and the game holds still behind it until turned back', async () => {
  const phone = await open(SIDEWAYS);
  try {
    const page = phone.page;
    await phone.run(1);
    const card = await page.evaluate(() => {
      const c = document.getElementById('turn');
      const r = c.getBoundingClientRect();
      return { display: getComputedStyle(c).display, width: r.width, height: r.height, text: c.textContent };
    });
    assert.equal(card.display, 'flex');
    assert.deepEqual([card.width, card.height], [844, 390]);
    assert.match(card.text, /Turn your phone upright/);
    assert.equal(await page.evaluate(() => window.meanwhile.frames), 0, 'no frame, no story time behind the card');
    await page.touchscreen.tap(422, 195);
    await page.keyboard.press('Space');
    await phone.run(2);
    assert.equal(await page.evaluate(() => window.meanwhile.frames), 0);
    assert.deepEqual((await phone.trace()).filter((r) => r.kind === 'line'), []);

    // Upright again: the card goes and the story starts from its beginning, nothing taken in meanwhile.
    await page.setViewportSize({ width: 390, height: 844 });
    await phone.run(0.5);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'none');
    assert.ok(await page.evaluate(() => window.meanwhile.frames) > 10);
    const first = await phone.until(async () => (await phone.lines())[0], 5, 'the first line');
    assert.ok(first.frame > 0);
    const errors = phone.console.filter((c) => c.type === 'error' || c.type === 'pageerror');
    assert.deepEqual(errors, []);
  } finally {
    await phone.close();
  }
});

test('a wide desktop window plays: no card, the portrait scene between side bars', async () => {
  const phone = await open(DESKTOP);
  try {
    await phone.run(1);
    const page = phone.page;
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'none');
    assert.ok(await page.evaluate(() => window.meanwhile.frames) > 10);
    const haptics = await phone.rect('Haptics');
    // 800 px high: the 9:16 screen is 450 wide, centred.
    assert.ok(haptics.x + haptics.width > 790 && haptics.x + haptics.width < 825, JSON.stringify(haptics));
    await phone.until(async () => (await phone.lines())[0], 5, 'the first line');
  } finally {
    await phone.close();
  }
});

test('loading shows a dark page, then the first whole frame: never a white one', async () => {
  const context = await browser.newContext(TALL);
  const page = await context.newPage();
  const shots = [];
  let release;
  const held = new Promise((r) => { release = r; });
  try {
    await page.clock.install({ time: 0 });
    await page.clock.pauseAt(1000);
    // The game held back: what shows while it loads.
    await page.route('**/meanwhile.wasm', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(server.url);
    shots.push(['loading', await pixels(page, await page.screenshot())]);
    assert.match(await page.locator('#status').textContent(), /Loading/);
    // The browser paints its own first frame dark too, before the page's style applies.
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="color-scheme"]')?.content), 'dark');
    release();
    await page.evaluate(() => window.meanwhile.ready);
    // Started, no frame drawn yet: the canvas does not show.
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('game')).visibility), 'hidden');
    shots.push(['started', await pixels(page, await page.screenshot())]);
    for (let frame = 1; frame <= 12; frame++) {
      await page.clock.runFor(16);
      shots.push([`frame ${frame}`, await pixels(page, await page.screenshot())]);
    }
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('game')).visibility), 'visible');
    assert.ok(await page.evaluate(() => window.meanwhile.firstFrame) >= 1);
    for (const [when, s] of shots.slice(0, 2)) assert.ok(s.mean < 40, `${when}: a dark page (mean ${s.mean.toFixed(0)})`);
    for (const [when, s] of shots)
      assert.ok(s.white < 0.5, `${when}: ${(100 * s.white).toFixed(0)} % of the screen is white`);
  } finally {
    release();
    await context.close();
  }
});
