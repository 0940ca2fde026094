// The story's first level played through the page's accessibility tree, as
// a screen reader plays it: lines, captions and the result are heard through
// the live region, and everything is done with keys on real buttons found by
// their names ("Continue", the light, the wallet, the sandwich, an option,
// "NEXT"), never a touch or the mouse on the canvas.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Phone, launch, serve, webDir } from '../support/game.js';

let browser, server;
before(async () => {
  browser = await launch();
  server = await serve(webDir);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Counts every pointer and touch that reaches the page: none may.
const countPointers = (page) => page.addInitScript(() => {
  window.pointersSeen = 0;
  for (const kind of ['pointerdown', 'touchstart', 'mousedown'])
    window.addEventListener(kind, () => { window.pointersSeen += 1; }, true);
});

test('the first level is played to its decision and through it with the accessibility tree alone', async () => {
  const phone = await Phone.open(browser, server.url, { before: countPointers });
  const { page } = phone;
  const log = page.getByRole('log');
  const button = (name) => page.getByRole('button', { name, exact: true });
  const heard = async (text) => (await log.textContent()).includes(text);
  // Presses "Continue" with Enter while the story waits for a tap, until `name` is offered.
  const untilOffered = (name) => phone.until(async () => {
    if (await button(name).count()) return true;
    const next = button('Continue');
    if (await next.count()) await next.press('Enter');
    return false;
  }, 30, `a button named '${name}'`);
  const pressWhenOffered = async (name, key = 'Enter') => {
    await untilOffered(name);
    await button(name).press(key);
    await phone.run(0.2);
  };
  try {
    const first = await phone.until(async () => (await phone.lines())[0], 5, 'the first line');
    await phone.until(() => heard(`${first.speaker}${first.thought ? ' thinks' : ''}: ${first.text}`), 2,
      'the first line, with its speaker, in the live region');
    assert.equal(await log.getAttribute('aria-live'), 'polite');

    // "Continue" is the tap: the first press completes the typing line, the
    // next moves on, and the focus stays on "Continue" from line to line.
    const next = button('Continue');
    await phone.until(async () => (await next.count()) === 1, 3, 'Continue offered');
    await next.focus();
    await page.keyboard.press('Enter');
    await phone.run(0.3);
    assert.equal((await phone.lines()).length, 1, 'the first press only completes the line');
    await page.keyboard.press('Enter');
    await phone.until(async () => (await phone.lines()).length === 2, 5, 'the second line');
    const second = (await phone.lines())[1];
    await phone.until(() => heard(second.text), 2, 'the second line heard');
    await phone.until(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label') === 'Continue'), 3,
      'the focus back on Continue for the second line');

    // The room is too bright: the light, then the wallet in the dark, then the sandwich.
    await pressWhenOffered('Light bulb');
    await pressWhenOffered('Pick up Wallet', 'Space');
    await phone.until(() => heard('My lucky wallet! Found it!'), 10, 'the wallet found');
    await pressWhenOffered('Sandwich');

    // The decision: both captions heard and offered as buttons.
    const options = await phone.until(async () => {
      const record = (await phone.trace()).find((r) => r.kind === 'options');
      if (record) return record;
      const more = button('Continue');
      if (await more.count()) await more.press('Enter');
      return null;
    }, 30, 'the decision');
    const [take, other] = options.captions;
    await phone.until(async () => (await button(take).count()) === 1, 3, `a button named '${take}'`);
    assert.equal(await button(other).count(), 1);
    assert.ok(await heard(take) && await heard(other), 'the captions are heard');
    // The buttons stay the same nodes from frame to frame.
    await button(take).evaluate((b) => { b.dataset.kept = 'yes'; });
    await phone.run(0.2);
    assert.equal(await button(take).getAttribute('data-kept'), 'yes');

    await button(take).focus();
    await page.keyboard.press('Enter');
    const decision = await phone.until(
      () => phone.console.find((c) => c.text.startsWith('analytics') && c.text.includes(`_${take}`)), 3,
      'the decision event');
    assert.match(decision.text, /"kind":"custom"/);
    await phone.until(async () => (await button(take).count()) === 0, 3, 'the option buttons gone once chosen');

    // On through the level's last line to its result, and to the next level.
    await untilOffered('NEXT');
    await phone.until(() => heard('NEXT'), 1, 'the result heard');
    await button('NEXT').press('Enter');
    await phone.until(async () => (await phone.trace()).filter((r) => r.kind === 'load').length >= 2, 15,
      'the next level loaded');

    assert.equal(await page.evaluate(() => window.pointersSeen), 0, 'no touch, no mouse');
    const errors = phone.console.filter((c) => c.type === 'error' || c.type === 'pageerror');
    assert.deepEqual(errors, []);
  } finally {
    await phone.close();
  }
});

// What a sighted player sees change is heard too: a hint as it shows (and
// read in place as a note, not a button), a thought said as a thought, the
// light going out, and a thing taken is no longer offered.
test('hints, thoughts and the light are heard, and a pickup taken is no longer a button', async () => {
  const phone = await Phone.open(browser, server.url);
  const { page } = phone;
  const log = page.getByRole('log');
  const button = (name) => page.getByRole('button', { name, exact: true });
  const said = async () => [...(await log.locator('p').allTextContents())];
  const pressWhenOffered = (name) => phone.until(async () => {
    if (await button(name).count()) {
      await button(name).press('Enter');
      await phone.run(0.2);
      return true;
    }
    const next = button('Continue');
    if (await next.count()) await next.press('Enter');
    return false;
  }, 30, `a button named '${name}'`);
  try {
    await phone.until(async () => (await said()).includes('Vinnie thinks: Day three without pizza.'), 5,
      'the first line, a thought, heard as one');
    assert.ok(!(await said()).includes('Vinnie: Day three without pizza.'), 'not said as speech');

    // The hint as it shows: heard, and there to be read as a note in its place.
    await phone.until(async () => {
      if ((await said()).includes('Tap the light')) return true;
      const next = button('Continue');
      if (await next.count()) await next.press('Enter');
      return false;
    }, 30, 'the light\'s hint heard');
    const note = page.getByRole('note').filter({ hasText: 'Tap the light' });
    assert.equal(await note.count(), 1, 'the hint is a note to read');
    assert.equal(await note.evaluate((n) => getComputedStyle(n).pointerEvents), 'none', 'touches pass through it');

    await pressWhenOffered('Light bulb');
    const heard = await said();
    assert.ok(heard.includes('Tap the light'), `the hint heard: ${heard.join(' | ')}`);
    assert.ok(heard.includes('The light goes out.'), `the light heard: ${heard.join(' | ')}`);
    assert.ok(heard.indexOf('Tap the light') < heard.indexOf('The light goes out.'), 'the hint first');
    // A hint is read, never pressed: no button of that name.
    assert.equal(await button('Tap the light').count(), 0);

    await pressWhenOffered('Pick up Wallet');
    assert.equal(await button('Pick up Wallet').count(), 0, 'the wallet taken is not offered again');
    const errors = phone.console.filter((c) => c.type === 'error' || c.type === 'pageerror');
    assert.deepEqual(errors, []);
  } finally {
    await phone.close();
  }
});
