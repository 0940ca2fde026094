// The story's first decision played through the page's accessibility tree,
// as a screen reader would: lines and captions are heard through the live
// region, and the option is a real button pressed with a key, never a tap
// on the canvas.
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

test('the first decision is heard and taken through the accessibility tree', async () => {
  const phone = await Phone.open(browser, server.url);
  const { page } = phone;
  try {
    const first = await phone.until(async () => (await phone.lines())[0], 5, 'the first line');
    const log = page.getByRole('log');
    await phone.until(async () => (await log.textContent()).includes(`${first.speaker}: ${first.text}`), 2,
      'the first line, with its speaker, in the live region');
    assert.equal(await log.getAttribute('aria-live'), 'polite');

    const options = await phone.toDecision();
    await phone.run(1);
    const [take, other] = options.captions;
    const button = page.getByRole('button', { name: take, exact: true });
    await button.waitFor({ state: 'attached' });
    assert.equal(await page.getByRole('button', { name: other, exact: true }).count(), 1);
    assert.ok((await log.textContent()).includes(take), 'the captions are heard');

    // The buttons stay the same nodes from frame to frame.
    await button.evaluate((b) => { b.dataset.kept = 'yes'; });
    await phone.run(0.2);
    assert.equal(await button.getAttribute('data-kept'), 'yes');

    await button.focus();
    await button.press('Enter');
    await phone.run(0.5);
    const decision = await phone.until(
      () => phone.console.find((c) => c.text.startsWith('analytics') && c.text.includes(`_${take}`)), 3,
      'the decision event');
    assert.match(decision.text, /"kind":"custom"/);
    await phone.until(async () => (await page.getByRole('button', { name: take, exact: true }).count()) === 0, 3,
      'the option buttons gone once the choice is made');
  } finally {
    await phone.close();
  }
});
