// Live preview in the browser: a server started with --watch bundles the
// content folder again on each change and tells the page, serves that bundle
// in place of the build's and keeps no offline worker; a server without it
// says it does not watch, and serves the build's files as they are.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { createServer, watchContent } from '../../../frontends/web/serve.mjs';
import { Phone, launch, root, webDir } from '../support/game.js';

let base, content, page, live, server, plain, port, plainPort;
before(async () => {
  base = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-live-test-'));
  content = path.join(base, 'content');
  page = path.join(base, 'web');
  fs.cpSync(path.join(root, 'tests/web/fixtures/content'), content, { recursive: true });
  fs.mkdirSync(page);
  fs.writeFileSync(path.join(page, 'index.html'), '<!doctype html>page');
  live = watchContent(content, { everyMs: 50 });
  server = createServer(page, { live });
  plain = createServer(page);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  await new Promise((r) => plain.listen(0, '127.0.0.1', r));
  port = server.address().port;
  plainPort = plain.address().port;
});
after(async () => {
  live.close();
  await new Promise((r) => server.close(r));
  await new Promise((r) => plain.close(r));
  fs.rmSync(base, { recursive: true, force: true });
});

function get(p, at = port) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port: at, path: p }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// The events of /live/events until `until` holds for one of them.
function events(until) {
  return new Promise((resolve, reject) => {
    const seen = [];
    const req = http.get({ host: '127.0.0.1', port, path: '/live/events' }, (res) => {
      assert.equal(res.headers['content-type'], 'text/event-stream');
      let text = '';
      res.on('data', (c) => {
        text += c;
        let end;
        while ((end = text.indexOf('\n\n')) >= 0) {
          const block = text.slice(0, end);
          text = text.slice(end + 2);
          const event = /^event: (.*)$/m.exec(block)?.[1];
          const data = /^data: (.*)$/m.exec(block)?.[1];
          if (!event) continue;
          seen.push({ event, data: JSON.parse(data) });
          if (until(seen.at(-1))) {
            req.destroy();
            resolve(seen);
          }
        }
      });
    });
    req.on('error', (e) => (e.code === 'ECONNRESET' ? null : reject(e)));
  });
}

async function until(check, ms = 10000) {
  const end = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > end) throw new Error('timed out');
    await new Promise((r) => setTimeout(r, 50));
  }
}

test('a change to the content folder is bundled again and told to the page', async () => {
  await until(async () => JSON.parse((await get('/live/status')).body).version >= 1);
  const status = await get('/live/status');
  assert.equal(status.headers['cache-control'], 'no-store');
  assert.match(status.headers['content-security-policy'], /connect-src 'self'/);
  const first = JSON.parse(status.body).version;

  const story = fs.readdirSync(content, { recursive: true }).find((f) => /\.(story|json)$/.test(f));
  const file = path.join(content, story);
  const next = events((e) => e.event === 'content' && e.data.version > first);
  fs.appendFileSync(file, story.endsWith('.story') ? '\n# live-marker\n' : ' \n');
  const seen = await next;
  assert.equal(seen[0].event, 'content');  // what the server has now, at once
  const bundle = await get('/live/content.bin');
  assert.equal(bundle.status, 200);
  assert.equal(bundle.headers['cache-control'], 'no-store');
  assert.equal(bundle.body.subarray(0, 4).toString(), 'MWCB');
  assert.ok(bundle.body.includes(fs.readFileSync(file)), 'the bundle holds the file as it is now');
});

test('while watching, the build\'s bundle is the folder\'s and no offline worker stays', async () => {
  fs.writeFileSync(path.join(page, 'content.0123456789abcdef.bin'), 'the build\'s old bundle');
  fs.writeFileSync(path.join(page, 'sw.js'), 'const FILES = [];');
  const live = (await get('/live/content.bin')).body;
  for (const p of ['/content.bin', '/content.0123456789abcdef.bin?v=2']) {
    const r = await get(p);
    assert.equal(r.status, 200, p);
    assert.equal(r.headers['cache-control'], 'no-store', p);
    assert.deepEqual(r.body, live, p);
  }
  const worker = await get('/sw.js');
  assert.match(worker.body.toString(), /registration\.unregister\(\)/);
  assert.equal(worker.headers['cache-control'], 'no-store');
  // Without the watch: the build's own files.
  assert.equal((await get('/content.0123456789abcdef.bin', plainPort)).body.toString(), 'the build\'s old bundle');
  assert.equal((await get('/sw.js', plainPort)).body.toString(), 'const FILES = [];');
});

test('a server that does not watch says so and has no other live paths', async () => {
  const status = await get('/live/status', plainPort);
  assert.equal(status.status, 200);
  assert.deepEqual(JSON.parse(status.body), { watching: false });
  for (const p of ['/live/events', '/live/content.bin']) assert.equal((await get(p, plainPort)).status, 404, p);
});

// The page itself, served with a watch over a copy of the story: each saved
// change comes back to the moment the player is at (the page is not loaded
// again), and a broken script shows its error over the game, which plays on
// with the content it had until the file is fixed.
test('the page comes back to the same moment (or the beat\'s start) with new content; an error shows over the game still playing', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-live-page-'));
  const story = path.join(dir, 'content');
  fs.cpSync(path.join(root, 'content'), story, { recursive: true });
  const script = path.join(story, 'scripts', 'level_01.story');
  const original = fs.readFileSync(script, 'utf8');
  const services = path.join(dir, 'services.json');
  fs.writeFileSync(services, '{"privacyLinks": []}');
  const watch = watchContent(story, { everyMs: 50, servicesFile: services });
  const site = createServer(webDir, { live: watch });
  await new Promise((r) => site.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${site.address().port}/`;
  const browser = await launch();
  try {
    await until(() => watch.version >= 1);
    const phone = await Phone.open(browser, url);
    let loads = 0;
    phone.page.on('load', () => loads++);
    const live = () => phone.page.evaluate(() => ({ ...window.meanwhile.live }));
    const shown = (text) => phone.page.evaluate((s) => window.meanwhile.textShown(s), text);
    const banner = () => phone.text('Live Preview Error');
    // Saves `text` and waits until the page has the server's new bundle; how long after the server had it.
    const save = async (text) => {
      const before = watch.version;
      fs.writeFileSync(script, text);
      await until(() => watch.version > before, 10000);
      const bundled = Date.now();
      await until(async () => (await live()).version >= watch.version, 10000);
      return Date.now() - bundled;
    };

    // Three lines in: the third shows whole, waiting for a tap.
    await phone.untilLine('Day three without pizza.');
    await phone.untilLine('My fridge has one item. It moved.');
    const third = "I need money. Where's my wallet?";
    await phone.untilLine(third);
    await phone.run(2);
    assert.equal(await shown(third), third);

    const edited = original.replace(third, "I need cash. Where's my wallet?");
    const traced = (await phone.trace()).length;
    const ms = await save(edited);
    t.diagnostic(`the page played the new bundle ${ms} ms after the server had it`);
    assert.deepEqual(await live(), { version: watch.version, reloads: 1, error: null });
    assert.equal(await shown("I need cash. Where's my wallet?"), "I need cash. Where's my wallet?");
    assert.equal(await shown(third), null);
    assert.equal(await shown('Day three without pizza.'), null, 'not the level\'s start');
    assert.equal(loads, 0, 'the page was not loaded again');
    assert.equal((await phone.trace()).length, traced, 'the replay tells the page nothing again');

    // A syntax error: named with file, line and reason, on the page and in the console; the game plays on.
    const broken = edited.replace('look BC\n', 'look BC\nfrobnicate the bulb\n');
    const line = broken.slice(0, broken.indexOf('frobnicate')).split('\n').length;
    await save(broken);
    const reason = new RegExp(`level_01\\.story: ${line}:1: .*frobnicate`);
    assert.match((await live()).error, reason);
    assert.match(await banner(), reason);
    assert.ok(phone.console.some((c) => c.type === 'error' && reason.test(c.text)), JSON.stringify(phone.console));
    assert.equal(await shown("I need cash. Where's my wallet?"), "I need cash. Where's my wallet?");
    await phone.untilLine('Too bright to find anything.');
    assert.match(await banner(), reason, 'the error stays until the file is fixed');

    // Fixed, with the line now showing edited: the game follows again, at the new moment.
    await phone.run(2);
    await save(original.replace('Too bright to find anything.', 'Far too bright in here.'));
    assert.deepEqual(await live(), { version: watch.version, reloads: 2, error: null });
    assert.equal(await banner(), null);
    assert.equal(await shown('Far too bright in here.'), 'Far too bright in here.');

    // A line added before the moment changes the timeline: back to the start of the beat, which plays on from there.
    const longer = original.replace('Too bright to find anything.', 'Far too bright in here.')
      .replace('look BC\n', 'look BC\nVinnie thinks: Another grey morning.\n');
    await save(longer);
    assert.deepEqual(await live(), { version: watch.version, reloads: 3, error: null });
    assert.equal(await shown('Far too bright in here.'), null);
    assert.equal((await phone.advance()).text, 'Another grey morning.');

    // The server cannot bundle the folder: its reason shows the same way, until a bundle comes again.
    fs.writeFileSync(services, '{"privacyLinks": [');
    fs.writeFileSync(script, `${longer}\n`);
    await until(async () => /services\.json/.test((await live()).error ?? ''));
    assert.match(await banner(), /services\.json: .*JSON/);
    fs.writeFileSync(services, '{"privacyLinks": []}');
    await save(longer);
    assert.deepEqual(await live(), { version: watch.version, reloads: 4, error: null });
    assert.equal(await banner(), null);
    assert.equal(loads, 0);
    await phone.close();

    // A page opened while the script is broken cannot start; it starts on the first bundle that loads.
    const before = watch.version;
    fs.writeFileSync(script, broken);
    await until(() => watch.version > before);
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    await assert.rejects(page.evaluate(() => window.meanwhile.ready));
    const started = page.waitForEvent('load');
    fs.writeFileSync(script, original);
    await started;
    await page.evaluate(() => window.meanwhile.ready);
    await context.close();
  } finally {
    await browser.close();
    watch.close();
    await new Promise((r) => site.close(r));
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
