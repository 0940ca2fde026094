// The page in the phone's language: a German phone reads the story in
// German and the page says so to screen readers; a language the player
// chose and saved wins over the phone's.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { PHONE, Phone, launch, serve, webDir } from '../support/game.js';

let browser, server;
before(async () => {
  browser = await launch();
  server = await serve(webDir);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const firstLine = (phone) => phone.until(async () => (await phone.lines())[0], 5, 'the first line');

test('a German phone shows German lines and the page is marked German', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'de-DE' });
  const phone = await Phone.open(browser, server.url, { context });
  try {
    assert.equal((await firstLine(phone)).text, 'Tag drei ohne Pizza.');
    await phone.until(async () => (await phone.page.evaluate(() => document.documentElement.lang)) === 'de', 2,
      'the page lang de');
    // A screen reader hears the line as it is shown: in German.
    await phone.until(async () => (await phone.page.evaluate(() => document.querySelector('.mw-live')?.textContent || ''))
      .includes('Tag drei ohne Pizza.'), 3, 'the German line announced');
    // The buttons offered to a screen reader are named in German too.
    await phone.until(async () => (await phone.page.getByRole('button', { name: 'Einstellungen', exact: true }).count()) === 1,
      3, 'the settings button named in German');
    assert.equal(await phone.page.getByRole('button', { name: 'Settings', exact: true }).count(), 0);
    // Nothing was saved: the phone's language is a default, not a choice.
    assert.equal(await phone.page.evaluate(() => localStorage.getItem('meanwhile:Language')), null);
  } finally {
    await phone.close();
  }
});

test('the saved choice wins over the phone', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'de-DE' });
  const phone = await Phone.open(browser, server.url, {
    context,
    before: (page) => page.addInitScript(() => localStorage.setItem('meanwhile:Language', 's:en')),
  });
  try {
    assert.equal((await firstLine(phone)).text, 'Day three without pizza.');
    assert.equal(await phone.page.evaluate(() => document.documentElement.lang), 'en');
  } finally {
    await phone.close();
  }
});
