// The page with a small fixed story (tests/web/fixtures/content: the first
// level as it was written, then a wallet to pick up and hand to the hero), so
// that what the story rewrite may change does not break these: a tap takes an
// option that pays money, a drag gives an item to a character, a reload keeps
// the progress, haptics follow the player's switch, and a typed line looks
// as it should.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { PHONE, Phone, centre, fixtureDir, launch, serve } from '../support/game.js';
import { compareWithReference } from '../support/screenshot.js';
import { bundle } from '../../../frontends/web/bundle-content.mjs';

let browser, server;
before(async () => {
  browser = await launch();
  server = await serve(fixtureDir);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const open = (options) => Phone.open(browser, server.url, options);

async function toDecision(phone) {
  return phone.until(async () => {
    const o = (await phone.trace()).find((r) => r.kind === 'options');
    if (!o) await phone.tapCentre();
    return o;
  }, 30, 'the decision');
}

async function takeOption(phone, caption) {
  await phone.until(() => phone.page.evaluate((t) => window.meanwhile.textRect(t), caption), 3, caption);
  await phone.run(1);  // the buttons slide in
  const at = centre(await phone.page.evaluate((t) => window.meanwhile.textRect(t), caption));
  await phone.tap(at.x, at.y);
}

test('a tap takes an option, the money counter counts its reward, and a reload keeps the money', async () => {
  const phone = await open();
  try {
    assert.equal(await phone.text('Amount'), '0');
    await toDecision(phone);
    await takeOption(phone, 'Take the job');
    await phone.until(async () => (await phone.text('Amount')) === '50', 3, 'the counter at 50');
    assert.equal(await phone.page.evaluate(() => localStorage.getItem('meanwhile:RegularCurrency')), 'i:50');

    await phone.reload();
    await phone.run(0.5);
    assert.equal(await phone.text('Amount'), '50');
    // The level starts again, with the money kept.
    await phone.until(async () => (await phone.lines())[0], 3, 'the first line again');
  } finally {
    await phone.close();
  }
});

test('an item tapped into the inventory is dragged onto the hero, and the story goes on', async () => {
  const phone = await open();
  try {
    await toDecision(phone);
    await takeOption(phone, 'Take the job');
    await phone.untilLine('Pick up that wallet.');
    await phone.run(1);
    await phone.tapObject('WalletPickup');
    await phone.until(async () => (await phone.lines()).some((l) => l.text === 'Now hand it to yourself.'), 3,
      'the second ask');
    await phone.run(1);
    const slot = await phone.untilObject('Icon');
    const hero = await phone.rect('Hero');
    await phone.drag(centre(slot), centre(hero));
    await phone.until(async () => (await phone.lines()).some((l) => l.text === 'Got it. Feels heavy.'), 3,
      'the line after the drop');
    assert.equal(await phone.page.evaluate(() => localStorage.getItem('meanwhile:ITEM_Wallet')), 'i:0');
  } finally {
    await phone.close();
  }
});

test('a tap that moves the story on vibrates, unless the player switched haptics off', async () => {
  const phone = await open({
    before: (page) => page.addInitScript(() => {
      window.vibrations = [];
      Object.defineProperty(Navigator.prototype, 'vibrate', {
        configurable: true, value: (pattern) => { window.vibrations.push(pattern); return true; },
      });
    }),
  });
  const vibrations = () => phone.page.evaluate(() => window.vibrations);
  try {
    await phone.advance();
    assert.deepEqual(await vibrations(), [[22]], 'a medium impact for the tap that moved on');

    await phone.tapObject('Haptics');  // off
    await phone.advance();
    assert.deepEqual(await vibrations(), [[22]], 'nothing more with haptics off');

    await phone.tapObject('Haptics');  // on again: a success to say so
    assert.deepEqual(await vibrations(), [[22], [18, 70, 28]]);
  } finally {
    await phone.close();
  }
});

test('keys play too: Space moves the lines on and 2 takes the second option', async () => {
  const phone = await open();
  try {
    const options = await phone.until(async () => {
      const o = (await phone.trace()).find((r) => r.kind === 'options');
      if (!o) {
        await phone.page.keyboard.press('Space');
        await phone.run(0.1);
      }
      return o;
    }, 30, 'the decision by keys');
    await phone.run(1);
    await phone.page.keyboard.press('2');
    await phone.run(0.2);
    await phone.until(
      () => phone.console.find((c) => c.text.startsWith('analytics') && c.text.includes(`_${options.captions[1]}`)), 3,
      'the second option taken');
  } finally {
    await phone.close();
  }
});

// Storage that is full, or refused altogether (privacy settings, sandboxed frames).
const STORAGE_FAULTS = {
  full: () => {
    Storage.prototype.setItem = () => { throw new DOMException('no room', 'QuotaExceededError'); };
  },
  refused: () => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });
  },
};

for (const [fault, script] of Object.entries(STORAGE_FAULTS)) {
  test(`with storage ${fault}, the game plays on from memory and says so once`, async () => {
    const phone = await open({ before: (page) => page.addInitScript(script) });
    try {
      await toDecision(phone);
      await takeOption(phone, 'Take the job');
      await phone.until(async () => (await phone.text('Amount')) === '50', 3, 'the counter at 50');
      const told = phone.console.filter((c) => c.text.includes('cannot write localStorage'));
      assert.equal(told.length, 1, JSON.stringify(phone.console));
      assert.equal(told[0].type, 'warning');
      assert.deepEqual(phone.console.filter((c) => c.type === 'error' || c.type === 'pageerror'), []);
    } finally {
      await phone.close();
    }
  });
}

test('a saved value that is not ours reads as missing, named in a warning, and is written over', async () => {
  const phone = await open({
    before: (page) => page.addInitScript(() => localStorage.setItem('meanwhile:RegularCurrency', 'lots')),
  });
  try {
    await phone.run(0.1);
    assert.equal(await phone.text('Amount'), '0');
    assert.ok(phone.console.some((c) => c.type === 'warning' && c.text.includes('meanwhile:RegularCurrency')),
      JSON.stringify(phone.console));
    await toDecision(phone);
    await takeOption(phone, 'Take the job');
    await phone.until(async () => (await phone.text('Amount')) === '50', 3, 'the counter at 50');
    assert.equal(await phone.page.evaluate(() => localStorage.getItem('meanwhile:RegularCurrency')), 'i:50');
  } finally {
    await phone.close();
  }
});

test('content that does not load stops the page with the file and the place named', async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.route('**/content*.bin', (route) => route.fulfill({
    contentType: 'application/octet-stream',
    body: bundle([['content/scene.json', '{"scene": "main",\n "objects": [}']]),
  }));
  try {
    await page.goto(server.url);
    const outcome = await page.evaluate(() => window.meanwhile.ready.then(() => 'started', (e) => e.message));
    assert.equal(outcome, 'the game cannot start');
    assert.match(await page.locator('#status').textContent(), /cannot start/);
    assert.ok(errors.some((e) => e.includes('content/scene.json') && /line 2/.test(e)), errors.join('\n'));
  } finally {
    await context.close();
  }
});

test('a typed line looks as it should', async () => {
  const phone = await open();
  try {
    await phone.until(async () => (await phone.lines())[0], 3, 'the first line');
    await phone.run(1.5);  // typed out in full
    const png = await phone.page.screenshot({ animations: 'allow' });
    const result = await compareWithReference(browser, 'typed-line', png);
    if (!result.updated) assert.ok(!result.sizes && result.share <= 0.004, `differs from the reference: ${JSON.stringify({ ...result, diff: undefined })} (see tests/web/output)`);
  } finally {
    await phone.close();
  }
});
