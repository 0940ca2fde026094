// The page's start: the font, the game and its content asked for at once, a
// loading bar until the first frame, and a content bundle that does not read
// stopping the page with its name and the place, not a crash.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { bundle } from '../../../frontends/web/bundle-content.mjs';
import { PHONE, Phone, fixtureDir, launch, serve, watchPolicy } from '../support/game.js';

const BIG = { font: '**/DejaVuSans*.woff2', game: '**/meanwhile*.wasm', content: '**/content*.bin' };

let browser, server;
before(async () => {
  browser = await launch();
  server = await serve(fixtureDir);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const progress = (page) => page.evaluate(() => {
  const bar = document.getElementById('progress');
  return { role: bar.getAttribute('role'), now: Number(bar.getAttribute('aria-valuenow')), shown: bar.checkVisibility() };
});

test('the font, the game, the content and every module are all asked for before any of them arrives', async () => {
  const asked = [], alone = [];
  let allAsked;
  const three = new Promise((resolve) => { allAsked = resolve; });
  const phone = await Phone.open(browser, server.url, {
    before: async (page) => {
      // The page's own timeline, kept before the test clock takes `performance` over.
      await page.addInitScript(() => {
        const real = performance;
        window.resourcesLoaded = () => real.getEntriesByType('resource').map((r) => [r.name.split('/').pop(), r.initiatorType]);
      });
      for (const [what, pattern] of Object.entries(BIG)) {
        await page.route(pattern, async (route) => {
          asked.push(what);
          if (asked.length === 3) allAsked();
          // Each answer waits for the others' requests: one asked only after another arrived waits in vain.
          const waited = await Promise.race([three.then(() => false), new Promise((r) => setTimeout(() => r(true), 5000))]);
          if (waited) alone.push(what);
          await route.continue();
        });
      }
    },
  });
  try {
    assert.deepEqual([...asked].sort(), ['content', 'font', 'game']);
    assert.deepEqual(alone, [], 'answered before the other requests were made');
    // Modules found only by importing one another cost a round trip each on a phone: index.html names them all.
    const loaded = await phone.page.evaluate(() => window.resourcesLoaded());
    assert.ok(loaded.some(([name]) => name === 'loader.js'), JSON.stringify(loaded));
    const late = loaded.filter(([name, by]) => by === 'script' && name.endsWith('.js')).map(([name]) => name);
    assert.deepEqual(late, [], 'modules not preloaded by index.html');
    await phone.run(0.1);
    assert.ok(await phone.page.evaluate(() => window.meanwhile.firstFrame), 'a first frame');
  } finally {
    await phone.close();
  }
});

test('a loading bar shows how far the start is and goes at the first frame', async () => {
  let release, page;
  const held = new Promise((resolve) => { release = resolve; });
  const opening = Phone.open(browser, server.url, {
    before: (p) => {
      page = p;
      return p.route(BIG.content, async (route) => {
        await held;
        await route.continue();
      });
    },
  });
  opening.catch(() => {});
  try {
    // The game and the font in, the content held back: part of the way.
    let halfway;
    for (let i = 0; i < 100 && !(halfway?.now > 0); i++) {
      await new Promise((r) => setTimeout(r, 50));
      if (page) halfway = await progress(page).catch(() => undefined);
    }
    assert.equal(halfway?.role, 'progressbar');
    assert.ok(halfway.shown && halfway.now > 0 && halfway.now < 100, JSON.stringify(halfway));
    if (process.env.MW_START_SHOT) fs.writeFileSync(path.resolve(process.env.MW_START_SHOT), await page.screenshot());
    release();
    const phone = await opening;
    try {
      // Started, with the clock paused before any frame: all done, still shown.
      assert.deepEqual(await progress(page), { role: 'progressbar', now: 100, shown: true });
      await phone.run(0.1);
      assert.ok(await page.evaluate(() => window.meanwhile.firstFrame), 'a first frame');
      assert.equal((await progress(page)).shown, false);
    } finally {
      await phone.close();
    }
  } finally {
    release();
    await page?.context().close().catch(() => {});
  }
});

test('a content bundle that does not read stops the page, naming the bundle and the offset', async () => {
  const whole = bundle([['content/scene.json', '{"scene": "main", "objects": []}']]);
  const cases = [
    { name: 'the old JSON bundle', body: Buffer.from('{"files": {}}'), says: /content\.bin: offset 0: not a content bundle/ },
    { name: 'a bundle cut short', body: whole.subarray(0, whole.length - 5), says: /content\.bin: offset 38: content\/scene\.json runs past the end/ },
  ];
  for (const c of cases) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    page.on('crash', () => problems.push('crash'));
    await watchPolicy(page);
    await page.route(BIG.content, (route) => route.fulfill({ contentType: 'application/octet-stream', body: c.body }));
    try {
      await page.goto(server.url);
      const outcome = await page.evaluate(() => window.meanwhile.ready.then(() => 'started', (e) => e.message));
      assert.match(outcome, c.says, c.name);
      assert.match(await page.locator('#status').textContent(), c.says, c.name);
      assert.equal((await progress(page)).shown, false, c.name);
      assert.deepEqual(problems, [], c.name);
    } finally {
      await context.close();
    }
  }
});
