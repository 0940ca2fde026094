// The canvas is painted only when the game's picture changed, still parts of
// a busy scene come from layers drawn once, and a frame drawn that way looks
// as it would drawn whole.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Phone, fixtureDir, launch, serve, webDir } from '../support/game.js';

let browser, fixture, story;
before(async () => {
  browser = await launch();
  fixture = await serve(fixtureDir);
  story = await serve(webDir);
});
after(async () => {
  await browser?.close();
  await fixture?.close();
  await story?.close();
});

const paints = (phone) => phone.page.evaluate(() => window.meanwhile.paints);

// The fixture's hero breathes: a sway of less than half a canvas pixel is held, not painted.
test('a still screen paints seldom, and a change paints again', async () => {
  const phone = await Phone.open(browser, fixture.url);
  try {
    const line = await phone.until(async () => (await phone.lines())[0], 5, 'the first line');
    await phone.until(() => phone.page.evaluate((t) => window.meanwhile.textShown(t) === t, line.text), 10,
      'the first line typed out');
    await phone.run(1);
    const settled = await paints(phone), frames = await phone.page.evaluate(() => window.meanwhile.frames);
    await phone.run(2);
    assert.ok((await phone.page.evaluate(() => window.meanwhile.frames)) - frames >= 100, 'the game still steps');
    const still = (await paints(phone)) - settled;
    assert.ok(still <= 20, `at most 20 paints in 2 s of a still screen: ${still}`);

    await phone.advance();
    await phone.run(0.3);
    assert.ok((await paints(phone)) > settled + 5, 'the next line typing out is painted');
  } finally {
    await phone.close();
  }
});

// Level 8 (its characters breathing in front of a wall of bricks) on a phone of density 3.
test('a frame drawn with cached layers equals the frame drawn whole, on a canvas of at most density 2', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    isMobile: true, hasTouch: true });
  const phone = await Phone.open(browser, story.url, {
    context,
    before: (page) => page.addInitScript(() => {
      if (localStorage.getItem('meanwhile:CurrentLevel') === null) localStorage.setItem('meanwhile:CurrentLevel', 'i:7');
    }),
  });
  try {
    await phone.until(async () => (await phone.lines())[0], 5, 'the first line');
    await phone.run(1.5);
    // Compared right after a paint: between paints the canvas may hold a frame whose items moved a little since.
    const painted = await paints(phone);
    for (let frame = 0; frame < 180 && (await paints(phone)) === painted; frame++) await phone.page.clock.runFor(16);
    assert.ok((await paints(phone)) > painted, 'a paint within 3 s');
    const result = await phone.page.evaluate(() => {
      const c = document.getElementById('game');
      const ctx = c.getContext('2d');
      const read = () => ctx.getImageData(0, 0, c.width, c.height).data;
      const layered = read(), layers = window.meanwhile.layersUsed();
      window.meanwhile.repaintWhole();
      const whole = read();
      let differing = 0, most = 0;
      for (let i = 0; i < whole.length; i += 4) {
        const d = Math.max(Math.abs(whole[i] - layered[i]), Math.abs(whole[i + 1] - layered[i + 1]),
          Math.abs(whole[i + 2] - layered[i + 2]));
        if (d > 2) differing++;
        most = Math.max(most, d);
      }
      return { size: [c.width, c.height], layers, differing, most };
    });
    assert.deepEqual(result.size, [780, 1688]);
    assert.ok(result.layers > 0, 'the wall is copied from a layer');
    // Compositing a layer may round an edge pixel's channel by one or two, never more.
    assert.equal(result.differing, 0, `pixels differing by more than 2 (at most ${result.most})`);
  } finally {
    await phone.close();
  }
});

// What the painter holds instead of painting, on made-up frames of plain rectangles (no browser):
// each item is [body, x, y, scale]; a body stands for everything drawn but the matrix.
test('only items that moved less than half a canvas pixel, in the same order, are held', async () => {
  const { Damage } = await import('../../../frontends/web/host/damage.js');
  const { Layers } = await import('../../../frontends/web/host/layers.js');
  const ids = new Map();  // the table's hashes as small numbers: equal pictures, equal numbers
  const id = (key) => ids.get(key) ?? ids.set(key, 1000 + ids.size).get(key);
  const frame = (list) => {
    const f = [1, 1080, 1920, 0, 0, 0, 1], items = [];
    for (const [body, x, y, s] of list) {
      items.push(f.length, id(`${body}|${x}|${y}|${s}`), body);
      f.push(1, s, 0, 0, s, x, y, 2, 10, 10, 1, 1, 1, 1);
    }
    f.push(0);
    const start = (k) => (k < list.length ? items[3 * k] : f.length - 1);
    return { f, items, start, toTarget: [1, 0, 0, 1, 0, 0], key: 7 };
  };
  const painted = [[1, 100, 100, 1], [2, 105, 100, 1], [3, 400, 400, 1]];
  const cases = [
    ['a sway of a third of a pixel', [[1, 100, 100, 1], [2, 105.3, 100, 1], [3, 400, 400, 1.001]], true],
    ['a move of half a pixel', [[1, 100, 100, 1], [2, 105.5, 100, 1], [3, 400, 400, 1]], false],
    ['a scale that moves the far corner a pixel', [[1, 100, 100, 1], [2, 105, 100, 1], [3, 400, 400, 1.05]], false],
    ['two overlapping items swapped', [[2, 105, 100, 1], [1, 100, 100, 1], [3, 400, 400, 1]], false],
    ['a swayed item drawn anew (another colour)', [[1, 100, 100, 1], [9, 105.1, 100, 1], [3, 400, 400, 1]], false],
    ['an item gone', [[1, 100, 100, 1], [3, 400, 400, 1]], false],
  ];
  for (const [what, list, held] of cases) {
    const damage = new Damage(), layers = new Layers();
    const a = frame(painted), b = frame(list);
    damage.painted(a, damage.boxes(a, () => null));
    layers.plan(layers.match(a.items), a.items, a.f.length - 1, 7, 1, 1);
    damage.boxes(b, () => null);
    assert.equal(damage.held(b, layers.match(b.items)), held, what);
  }
});
