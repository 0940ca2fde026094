// The story's own content in the page: things that stay true while the story
// is rewritten. The first level starts with lines that type themselves out,
// taps move on, and its first decision offers two options, one taken by a tap.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Phone, centre, launch, serve, webDir } from '../support/game.js';

let browser, server;
before(async () => {
  browser = await launch();
  server = await serve(webDir);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('the first level types its lines out, and taps move on to the next line', async () => {
  const phone = await Phone.open(browser, server.url);
  try {
    const first = await phone.until(async () => (await phone.lines())[0], 5, 'the first line');
    // The balloon shows, then types the line out.
    const shown = await phone.until(() => phone.page.evaluate((t) => window.meanwhile.textShown(t), first.text), 2,
      'the line in a balloon');
    assert.ok(shown.length < first.text.length, `typing starts short of the whole line, not '${shown}'`);
    await phone.run(2);
    assert.equal(await phone.page.evaluate((t) => window.meanwhile.textShown(t), first.text), first.text);

    const second = await phone.advance();
    assert.notEqual(second.text, first.text);
    const errors = phone.console.filter((c) => c.type === 'error' || c.type === 'pageerror');
    assert.deepEqual(errors, []);
  } finally {
    await phone.close();
  }
});

test('the first decision offers two options, and a tap takes one', async () => {
  const phone = await Phone.open(browser, server.url);
  try {
    const options = await phone.toDecision();
    assert.equal(options.captions.length, 2);

    const caption = options.captions[0];
    const button = await phone.until(() => phone.page.evaluate((t) => window.meanwhile.textRect(t), caption), 3,
      `the option '${caption}' on screen`);
    await phone.run(1);  // the buttons slide in
    const at = centre(await phone.page.evaluate((t) => window.meanwhile.textRect(t), caption));
    assert.ok(at.x > 0 && at.x < 390 && at.y > 0 && at.y < 844, `the option is on the screen: ${JSON.stringify(button)}`);
    await phone.tap(at.x, at.y);
    // The decision's analytics event names the option taken.
    const decision = await phone.until(
      () => phone.console.find((c) => c.text.startsWith('analytics') && c.text.includes(`_${caption}`)), 3,
      'the decision event');
    assert.match(decision.text, /"kind":"custom"/);
  } finally {
    await phone.close();
  }
});
