// What the server sends for each file: the build's brotli or gzip copy as the
// browser takes it, a hashed name cached for good, anything else checked by
// its ETag; and the build's stamp, which names the big files by their hash
// and lists the page for the service worker, run once or again.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';
import { createServer } from '../../../frontends/web/serve.mjs';
import { stamp } from '../../../frontends/web/stamp.mjs';

const IMMUTABLE = 'public, max-age=31536000, immutable';
const WASM = 'meanwhile.0123456789abcdef.wasm';
let base, dir, server, port;
const script = Buffer.from('export const answer = 42;\n'.repeat(200));
const wasm = Buffer.alloc(4000, 'wasm');
const css = Buffer.from('body { color: #ccc; }\n'.repeat(100));

before(async () => {
  base = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-serve-cache-'));
  dir = path.join(base, 'web');
  fs.mkdirSync(dir);
  const write = (name, bytes) => fs.writeFileSync(path.join(dir, name), bytes);
  write('app.js', script);
  write('app.js.br', zlib.brotliCompressSync(script));
  write('app.js.gz', zlib.gzipSync(script));
  write(WASM, wasm);
  write(`${WASM}.br`, zlib.brotliCompressSync(wasm));
  write('page.css', css);  // no copies: compressed on the way
  write('icon.png', Buffer.alloc(300, 7));
  write('icon.png.br', 'never sent: images are not compressed');
  // A copy of the old bytes, left behind by a change to the file.
  write('stale.js', 'new');
  write('stale.js.br', zlib.brotliCompressSync(Buffer.from('old')));
  fs.utimesSync(path.join(dir, 'stale.js.br'), 1000, 1000);
  // A copy that is a link out of the folder.
  fs.writeFileSync(path.join(base, 'secret.txt.br'), zlib.brotliCompressSync(Buffer.from('not for the page')));
  write('secret.txt', 'public');
  fs.symlinkSync(path.join(base, 'secret.txt.br'), path.join(dir, 'secret.txt.br'));
  server = createServer(dir);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  port = server.address().port;
});
after(async () => {
  await new Promise((r) => server.close(r));
  fs.rmSync(base, { recursive: true, force: true });
});

function get(p, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: p, method, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, raw: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

const decode = (r) => ({ br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync }[r.headers['content-encoding']]
  || ((b) => b))(r.raw);

test('each file goes out in the best encoding the browser takes, with the right length and cache policy', async () => {
  // [path, Accept-Encoding, encoding sent, Cache-Control, bytes]
  const cases = [
    ['/app.js', 'gzip, deflate, br', 'br', 'no-cache', script],
    ['/app.js', 'gzip', 'gzip', 'no-cache', script],
    ['/app.js', '', undefined, 'no-cache', script],
    ['/app.js', 'br;q=0, gzip;q=0.5', 'gzip', 'no-cache', script],
    ['/app.js', 'br;q=0, gzip;q=0', undefined, 'no-cache', script],
    ['/app.js', '*', 'br', 'no-cache', script],
    [`/${WASM}`, 'br, gzip', 'br', IMMUTABLE, wasm],
    [`/${WASM}`, 'gzip', 'gzip', IMMUTABLE, wasm],
    ['/page.css', 'gzip, br', 'gzip', 'no-cache', css],
    ['/page.css', 'br', undefined, 'no-cache', css],
    ['/icon.png', 'br, gzip', undefined, 'no-cache', Buffer.alloc(300, 7)],
    ['/stale.js', 'br', undefined, 'no-cache', Buffer.from('new')],
    ['/secret.txt', 'br', undefined, 'no-cache', Buffer.from('public')],
  ];
  for (const [p, accept, encoding, cache, bytes] of cases) {
    const what = `${p} for '${accept}'`;
    const r = await get(p, { 'Accept-Encoding': accept });
    assert.equal(r.status, 200, what);
    assert.equal(r.headers['content-encoding'], encoding, what);
    assert.equal(r.headers['cache-control'], cache, what);
    assert.equal(r.headers.vary, 'Accept-Encoding', what);
    assert.equal(r.headers['x-content-type-options'], 'nosniff', what);
    assert.ok(r.headers['content-security-policy'], what);
    assert.deepEqual(decode(r), bytes, what);
    // Compressed on the way has no length ahead; anything else says exactly what it sends.
    if (r.headers['content-length'] !== undefined) assert.equal(Number(r.headers['content-length']), r.raw.length, what);
    else assert.equal(encoding, 'gzip', what);
    assert.equal(r.headers.etag === undefined, cache === IMMUTABLE, what);
  }
  const types = { '/app.js': 'text/javascript; charset=utf-8', [`/${WASM}`]: 'application/wasm' };
  for (const [p, type] of Object.entries(types))
    assert.equal((await get(p, { 'Accept-Encoding': 'br' })).headers['content-type'], type, p);
  const head = await get('/app.js', { 'Accept-Encoding': 'br' }, 'HEAD');
  assert.equal(head.raw.length, 0);
  assert.equal(Number(head.headers['content-length']), fs.statSync(path.join(dir, 'app.js.br')).size);
});

test('a file not changed since the browser had it is answered 304, once per encoding, until it changes', async () => {
  const first = await get('/app.js', { 'Accept-Encoding': 'br' });
  const tag = first.headers.etag;
  assert.match(tag, /^"[^"]+"$/);
  const again = await get('/app.js', { 'Accept-Encoding': 'br', 'If-None-Match': tag });
  assert.equal(again.status, 304);
  assert.equal(again.raw.length, 0);
  assert.equal(again.headers.etag, tag);
  assert.equal(again.headers['cache-control'], 'no-cache');
  assert.equal((await get('/app.js', { 'Accept-Encoding': 'br', 'If-None-Match': `"other", W/${tag}` })).status, 304);
  // The gzip bytes are another representation: the br tag does not stand for them.
  const gzip = await get('/app.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': tag });
  assert.equal(gzip.status, 200);
  assert.notEqual(gzip.headers.etag, tag);

  const changed = Buffer.from('export const answer = 43;\n');
  fs.writeFileSync(path.join(dir, 'app.js'), changed);
  fs.writeFileSync(path.join(dir, 'app.js.br'), zlib.brotliCompressSync(changed));
  const now = await get('/app.js', { 'Accept-Encoding': 'br', 'If-None-Match': tag });
  assert.equal(now.status, 200);
  assert.notEqual(now.headers.etag, tag);
  assert.deepEqual(decode(now), changed);
});

test('the stamp names the big files by hash, points the page at them and lists the page for offline play', () => {
  const web = path.join(base, 'stamped');
  fs.mkdirSync(path.join(web, 'content/art'), { recursive: true });
  const put = (name, text) => fs.writeFileSync(path.join(web, name), text);
  put('index.html', '<link rel="preload" href="meanwhile.wasm" as="fetch"><link rel="preload" href="content.bin">');
  put('assets.js', 'const SERVED = {};\nexport const x = 1;\n');
  put('sw.js', "const VERSION = 'dev';\nconst FILES = [];\n");
  put('meanwhile.wasm', Buffer.alloc(5000, 1));
  put('content.bin', 'first content '.repeat(100));
  put('content/art/a b.png', 'png');
  put('icon-192.png', 'icon');
  put('page.js', 'x'.repeat(1000));

  const one = stamp(web);
  const wasmName = one.served['meanwhile.wasm'];
  assert.match(wasmName, /^meanwhile\.[0-9a-f]{16}\.wasm$/);
  assert.match(fs.readFileSync(path.join(web, 'assets.js'), 'utf8'), new RegExp(`"meanwhile.wasm":"${wasmName}"`));
  const html = () => fs.readFileSync(path.join(web, 'index.html'), 'utf8');
  assert.ok(html().includes(`href="${wasmName}"`) && html().includes(`href="${one.served['content.bin']}"`), html());
  const sw = fs.readFileSync(path.join(web, 'sw.js'), 'utf8');
  const listed = JSON.parse(/^const FILES = (.*);$/m.exec(sw)[1]);
  assert.deepEqual(listed.sort(), ['assets.js', 'content/art/a%20b.png', one.served['content.bin'], 'index.html',
    'page.js', wasmName].sort());
  assert.ok(sw.includes(`const VERSION = '${one.version}';`));
  assert.ok(fs.existsSync(path.join(web, `${wasmName}.br`)) && fs.existsSync(path.join(web, 'page.js.gz')));
  assert.ok(!fs.existsSync(path.join(web, 'meanwhile.wasm.br')), 'the plain name is never served to the page');

  // Another bundle dropped in (as the fixture page is made): the old hashed copy goes, the rest follows.
  put('content.bin', 'second content '.repeat(100));
  const two = stamp(web);
  assert.equal(two.served['meanwhile.wasm'], wasmName);
  assert.notEqual(two.served['content.bin'], one.served['content.bin']);
  assert.notEqual(two.version, one.version);
  assert.ok(!fs.existsSync(path.join(web, one.served['content.bin'])));
  assert.ok(!fs.existsSync(path.join(web, `${one.served['content.bin']}.br`)));
  assert.ok(html().includes(`href="${two.served['content.bin']}"`), html());
  assert.equal(stamp(web).version, two.version, 'stamping again changes nothing');
});
