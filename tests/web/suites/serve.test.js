// The serve script hands out files inside its folder and nothing else,
// however the path is spelled, and binds to this machine unless told.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';
import { createServer, parseArgs } from '../../../frontends/web/serve.mjs';

let dir, outside, server, port;
before(async () => {
  const base = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-serve-'));
  dir = path.join(base, 'web');
  outside = path.join(base, 'secret.txt');
  fs.mkdirSync(path.join(dir, 'content'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html>page');
  fs.writeFileSync(path.join(dir, 'meanwhile.wasm'), Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(dir, 'content', 'a b.png'), 'png');
  fs.writeFileSync(path.join(dir, '.hidden'), 'dot');
  fs.writeFileSync(outside, 'not for the page');
  fs.symlinkSync(outside, path.join(dir, 'link.txt'));
  fs.symlinkSync(base, path.join(dir, 'up'));
  server = createServer(dir);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  port = server.address().port;
});
after(async () => {
  await new Promise((r) => server.close(r));
  fs.rmSync(path.dirname(dir), { recursive: true, force: true });
});

// A raw request: the path goes out exactly as written, no client clean-up.
function get(rawPath, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: rawPath, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('files inside the folder are served with their types', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8', '<!doctype html>page'],
    ['/index.html?v=1', 200, 'text/html; charset=utf-8', '<!doctype html>page'],
    ['/content/a%20b.png', 200, 'image/png', 'png'],
  ];
  for (const [p, status, type, body] of cases) {
    const r = await get(p);
    assert.equal(r.status, status, p);
    assert.equal(r.headers['content-type'], type, p);
    assert.equal(r.body.toString(), body, p);
  }
  const wasm = await get('/meanwhile.wasm', { headers: { 'Accept-Encoding': 'gzip' } });
  assert.equal(wasm.headers['content-type'], 'application/wasm');
  assert.equal(wasm.headers['content-encoding'], 'gzip');
  assert.deepEqual([...zlib.gunzipSync(wasm.body)], [0, 97, 115, 109, 1, 0, 0, 0]);
});

test('nothing outside the folder is served, however the path is written', async () => {
  const cases = {
    '/../secret.txt': 404, '/%2e%2e/secret.txt': 404, '/%2E%2E%2Fsecret.txt': 404, '/content/..%2f..%2fsecret.txt': 404,
    '/.%2e/secret.txt': 404, '/%252e%252e/secret.txt': 404, '/link.txt': 404, '/up/secret.txt': 404, '/.hidden': 404,
    '/content': 404, '/nothing.js': 404, '/%zz': 400, '/a%00b': 400, '/..\\secret.txt': 400, '/content%5c..%5csecret.txt': 400,
  };
  for (const [p, status] of Object.entries(cases)) {
    const r = await get(p);
    assert.equal(r.status, status, p);
    assert.ok(!r.body.toString().includes('not for the page'), p);
  }
  assert.equal((await get('/index.html', { method: 'POST' })).status, 405);
});

test('the options: this machine and port 8080 unless told, and clear errors', () => {
  const defaults = { port: 8080, host: '127.0.0.1', dir: '.' };
  assert.deepEqual(parseArgs([], defaults), defaults);
  assert.deepEqual(parseArgs(['--port', '9000', '--host', '0.0.0.0'], defaults), { ...defaults, port: 9000, host: '0.0.0.0' });
  const bad = [
    [['--port', 'http'], "--port takes a number from 0 to 65535, not 'http'"],
    [['--port', '70000'], "--port takes a number from 0 to 65535, not '70000'"],
    [['--port'], '--port needs a value'],
    [['--open'], "unknown option '--open'"],
  ];
  for (const [args, message] of bad) assert.throws(() => parseArgs(args, defaults), { message }, args.join(' '));
});

test('every answer carries the page policy: its own files and wasm only, no framing by others, no referrer', async () => {
  const answers = {
    'the page': await get('/'),
    'the game, compressed': await get('/meanwhile.wasm', { headers: { 'Accept-Encoding': 'gzip' } }),
    'a file not there': await get('/nothing.js'),
    'a refused method': await get('/', { method: 'POST' }),
    'a HEAD': await get('/', { method: 'HEAD' }),
  };
  for (const [what, r] of Object.entries(answers)) {
    assert.equal(r.headers['x-content-type-options'], 'nosniff', what);
    assert.equal(r.headers['referrer-policy'], 'no-referrer', what);
    const policy = Object.fromEntries((r.headers['content-security-policy'] || '').split(';')
      .map((d) => d.trim().split(/\s+/)).filter((d) => d[0]).map(([name, ...sources]) => [name, sources]));
    assert.deepEqual(policy['default-src'], ["'self'"], what);
    assert.deepEqual(policy['script-src'], ["'self'", "'wasm-unsafe-eval'"], what);
    assert.deepEqual(policy['frame-ancestors'], ["'self'"], what);
    assert.deepEqual(policy['object-src'], ["'none'"], what);
    for (const [name, sources] of Object.entries(policy))
      assert.ok(!sources.some((s) => /^'unsafe-|\*|^data:|^blob:|^https?:/.test(s)), `${what}: ${name} ${sources}`);
  }
});
