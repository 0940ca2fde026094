// After one visit the page plays with no network at all, and a new version of
// the page, once served, is fetched in the background and used from the next
// load on: all of it, never a mix of the old files and the new.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { createServer } from '../../../frontends/web/serve.mjs';
import { stamp } from '../../../frontends/web/stamp.mjs';
import { Phone, centre, launch, webDir } from '../support/game.js';

let browser, base;
before(async () => {
  browser = await launch();
  base = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-offline-'));
});
after(async () => {
  await browser?.close();
  fs.rmSync(base, { recursive: true, force: true });
});

// A copy of the built page of its own, served; every request path is noted.
async function site(name) {
  const dir = path.join(base, name);
  fs.cpSync(webDir, dir, { recursive: true, preserveTimestamps: true });
  const server = createServer(dir);
  const requests = [];
  server.on('request', (req) => requests.push(req.url));
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    dir, requests, url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((r) => {
      server.close(r);
      server.closeAllConnections();
    }),
  };
}

const cacheNames = (phone) => phone.page.evaluate(() => caches.keys());
const versionOf = (dir) => /^const VERSION = '(.*)';$/m.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
const problems = (phone) => phone.console.filter((c) => c.type === 'error' || c.type === 'pageerror');

// Waits (in real time: the page's clock is paused) until the page's caches are `names`.
async function untilCaches(phone, names, seconds = 30) {
  for (let waited = 0; waited < seconds * 1000; waited += 200) {
    if (JSON.stringify(await cacheNames(phone)) === JSON.stringify(names)) return;
    await new Promise((r) => setTimeout(r, 200));
  }
  assert.deepEqual(await cacheNames(phone), names, 'the page\'s caches');
}

test('after a first visit the game loads and plays with the network cut and the server gone', async () => {
  const s = await site('offline');
  const phone = await Phone.open(browser, s.url);
  try {
    await phone.page.evaluate(() => navigator.serviceWorker.ready);
    await untilCaches(phone, [`meanwhile-${versionOf(s.dir)}`]);
    await s.stop();
    await phone.context.setOffline(true);
    const before = s.requests.length;

    await phone.reload();
    const options = await phone.toDecision();
    const caption = options.captions[0];
    await phone.until(() => phone.page.evaluate((t) => window.meanwhile.textRect(t), caption), 3, 'the option');
    await phone.run(1);  // the buttons slide in
    const at = centre(await phone.page.evaluate((t) => window.meanwhile.textRect(t), caption));
    await phone.tap(at.x, at.y);
    await phone.until(() => phone.console.find((c) => c.text.startsWith('analytics') && c.text.includes(`_${caption}`)),
      3, 'the decision taken');
    assert.equal(s.requests.length, before);
    assert.deepEqual(problems(phone), []);
  } finally {
    await phone.close();
    await s.stop();
  }
});

test('a new version served is fetched in the background and used whole from the next load on', async () => {
  const s = await site('update');
  const phone = await Phone.open(browser, s.url);
  const look = () => phone.page.evaluate(() => ({
    title: document.title,
    build: getComputedStyle(document.documentElement).getPropertyValue('--mw-build').trim(),
  }));
  try {
    await phone.page.evaluate(() => navigator.serviceWorker.ready);
    const v1 = versionOf(s.dir);
    await untilCaches(phone, [`meanwhile-${v1}`]);
    await phone.reload();  // now under the worker
    assert.deepEqual(await look(), { title: 'Meanwhile', build: '' });

    // The new version: another page and style sheet, stamped as the build does.
    const html = path.join(s.dir, 'index.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<title>Meanwhile</title>', '<title>Meanwhile 2</title>'));
    fs.appendFileSync(path.join(s.dir, 'page.css'), ':root { --mw-build: 2; }\n');
    stamp(s.dir);
    const v2 = versionOf(s.dir);
    assert.notEqual(v2, v1);

    // This load still runs on the old version throughout, while the new one installs and the old cache goes.
    await phone.reload();
    await untilCaches(phone, [`meanwhile-${v2}`]);
    assert.deepEqual(await look(), { title: 'Meanwhile', build: '' });

    const before = s.requests.length;
    await phone.reload();
    assert.deepEqual(await look(), { title: 'Meanwhile 2', build: '2' });
    const sheet = await phone.page.evaluate(() => fetch('page.css').then((r) => r.text()));
    assert.match(sheet, /--mw-build: 2/);
    // All of it from the worker's cache: the server saw at most the worker's own update check.
    assert.deepEqual(s.requests.slice(before).filter((u) => u !== '/sw.js'), []);
    await phone.run(0.5);
    assert.deepEqual(problems(phone), []);
  } finally {
    await phone.close();
    await s.stop();
  }
});
