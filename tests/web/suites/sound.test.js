// The page's sound: the browser's rule that a page is silent until the
// player touches it holds here as on a phone, so the audio starts on the
// first tap and not before; the volume settings are kept after a reload and
// reach the page's gains; a hidden page stops its audio and a shown one
// starts it again.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { Phone, launch, root, serve, webDir } from '../support/game.js';

let browser, server;
before(async () => {
  browser = await launch();
  server = await serve(webDir);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const audio = (phone) => phone.page.evaluate(() => ({
  state: window.meanwhile.audio.state(), played: window.meanwhile.audio.played.slice(),
  volumes: window.meanwhile.audio.volumes(), gains: window.meanwhile.audio.gains(),
}));
const state = async (phone) => (await audio(phone)).state;
// The audio runs on its own clock, not the page's fake one: waits in real time.
async function untilReal(check, seconds, what) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`not within ${seconds} s: ${what}`);
}
const storyHasSounds = fs.existsSync(path.join(root, 'content/sounds'));

test('the audio starts on the first tap and not before, and the story is heard', async () => {
  // A context made as the page loads, untouched (evaluate itself counts as a gesture).
  const phone = await Phone.open(browser, server.url,
    { before: (page) => page.addInitScript(() => { window.untouchedAudio = new AudioContext(); }) });
  try {
    // It stays suspended: the rule holds in this browser.
    assert.equal(await phone.page.evaluate(() => window.untouchedAudio.state), 'suspended');
    await phone.until(async () => (await phone.lines()).length > 0, 5, 'a first line');
    const early = await audio(phone);
    assert.equal(early.state, 'none');
    assert.deepEqual(early.played, []);
    // The level's music is asked for already, and kept for the first tap.
    const music = await phone.page.evaluate(() => window.meanwhile.audio.music());
    if (storyHasSounds) assert.notEqual(music, 0);

    await phone.tapCentre();
    await untilReal(async () => (await state(phone)) === 'running', 5, 'the audio running after the first tap');
    if (storyHasSounds) {
      assert.deepEqual((await audio(phone)).played.filter((p) => p.kind === 'music'), [{ kind: 'music', id: music }]);
      // Taps move the story on; such a tap, and a line appearing, is heard.
      await phone.advance();
      await phone.advance();
      const { played } = await audio(phone);
      assert.ok(played.some((p) => p.kind === 'effect'), `no effect heard: ${JSON.stringify(played)}`);
    }
  } finally {
    await phone.close();
  }
});

test('the volumes chosen on the panel reach the page at once and are kept after a reload', async () => {
  const phone = await Phone.open(browser, server.url);
  try {
    await phone.until(async () => (await phone.lines()).length > 0, 5, 'a first line');
    assert.deepEqual((await audio(phone)).volumes, { effects: 1, music: 1 });
    await phone.tapObject('SettingsButton');
    await untilReal(async () => (await state(phone)) === 'running', 5, 'the audio running');
    await phone.tapObject('EffectsVolume');
    await phone.tapObject('MusicVolume');
    await phone.tapObject('MusicVolume');
    assert.deepEqual((await audio(phone)).volumes, { effects: 0.75, music: 0.5 });
    // The music's gain follows (it plays: Chromium leaves an idle gain's value where it was).
    await untilReal(async () => Math.abs((await audio(phone)).gains.music - 0.5) < 0.01, 3,
      'the music gain at the chosen volume');
    assert.deepEqual(await phone.page.evaluate(() => [localStorage.getItem('meanwhile:EffectsVolume'),
      localStorage.getItem('meanwhile:MusicVolume')]), ['i:75', 'i:50']);

    await phone.reload();
    await phone.run(0.5);
    assert.deepEqual((await audio(phone)).volumes, { effects: 0.75, music: 0.5 });
    await phone.tapCentre();
    await untilReal(async () => (await state(phone)) === 'running', 5, 'the audio running after the reload');
    const { gains } = await audio(phone);
    assert.ok(Math.abs(gains.effects - 0.75) < 0.01 && Math.abs(gains.music - 0.5) < 0.01, JSON.stringify(gains));
  } finally {
    await phone.close();
  }
});

test('a hidden page suspends its audio and a shown one resumes it', async () => {
  const phone = await Phone.open(browser, server.url);
  const show = (visible) => phone.page.evaluate((v) => {
    Object.defineProperty(document, 'visibilityState', { value: v ? 'visible' : 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: !v, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, visible);
  try {
    await phone.until(async () => (await phone.lines()).length > 0, 5, 'a first line');
    await phone.tapCentre();
    await untilReal(async () => (await state(phone)) === 'running', 5, 'the audio running');
    await show(false);
    await phone.run(0.5);  // the page fades out before it stops its audio
    await untilReal(async () => (await state(phone)) === 'suspended', 5, 'the audio suspended while hidden');
    await show(true);
    await untilReal(async () => (await state(phone)) === 'running', 5, 'the audio running again when shown');
  } finally {
    await phone.close();
  }
});
