// Clients that give up on a download leave nothing behind in the server: its
// open files come back to where they were, and a server kept to few files
// goes on serving everyone after. The server runs as its own process, so its
// descriptors can be counted.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';
import { root } from '../support/game.js';

const linux = fs.existsSync('/proc/self/fd');
// Few enough that a leak of one file per abandoned download runs out long before the end.
const FILE_LIMIT = 128;
let dir, server, port, content;

before(async () => {
  if (!linux) return;
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-serve-reliability-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html>page');
  // Far more than the socket buffers hold, and hardly compressible: the server is still reading it when the client goes.
  content = Buffer.from(crypto.randomBytes(12 << 20).toString('base64'));
  fs.writeFileSync(path.join(dir, 'content.json'), content);
  const serve = path.join(root, 'frontends/web/serve.mjs');
  server = spawn('sh', ['-c', `ulimit -n ${FILE_LIMIT} && exec "$0" "$@"`, process.execPath, serve,
    '--port', '0', '--dir', dir], { stdio: ['ignore', 'pipe', 'inherit'] });
  port = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (c) => {
      out += c;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code}): ${out}`)));
  });
});

after(() => {
  server?.kill();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

const openFiles = () => fs.readdirSync(`/proc/${server.pid}/fd`).length;

// A download dropped after its first chunk of body.
function dropAfterFirstChunk(headers) {
  return new Promise((resolve, reject) => {
    const req = http.get({ host: '127.0.0.1', port, path: '/content.json', headers, agent: false }, (res) => {
      res.once('data', () => {
        req.on('error', () => {});
        req.destroy();
        resolve(res.statusCode);
      });
    });
    req.on('error', reject);
  });
}

// A request sent and the connection closed at once, before any answer.
function dropAtOnce() {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write('GET /content.json HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip\r\n\r\n', () => {
        socket.destroy();
        resolve(200);
      });
    });
    socket.on('error', reject);
  });
}

function download(headers) {
  return new Promise((resolve, reject) => {
    const req = http.get({ host: '127.0.0.1', port, path: '/content.json', headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const body = Buffer.concat(chunks);
        resolve(res.headers['content-encoding'] === 'gzip' ? zlib.gunzipSync(body) : body);
      });
      res.on('error', reject);
    });
    req.on('error', reject);
  });
}

async function settle(limit, seconds) {
  let n = openFiles();
  for (let waited = 0; n > limit && waited < seconds * 1000; waited += 50) {
    await new Promise((r) => setTimeout(r, 50));
    n = openFiles();
  }
  return n;
}

test('abandoned downloads release their files, and the server serves on', { skip: !linux && 'needs /proc' }, async () => {
  assert.deepEqual(await download({}), content);  // warmed up: whatever the server opens once is open
  const start = await settle(0, 0.5);
  const kinds = [
    ['plain, dropped after a chunk', () => dropAfterFirstChunk({})],
    ['compressed, dropped after a chunk', () => dropAfterFirstChunk({ 'Accept-Encoding': 'gzip' })],
    ['dropped before the answer', dropAtOnce],
  ];
  for (const [kind, drop] of kinds) {
    // Ten rounds of twenty at once: four times the file limit if each kept a file.
    for (let round = 0; round < 10; round++) {
      const statuses = await Promise.all(Array.from({ length: 20 }, drop)).catch((e) => {
        throw new Error(`${kind}: a request failed after ${20 * round} abandoned downloads, with ${openFiles()} ` +
          `files open (${start} before): ${e.message}`);
      });
      assert.ok(statuses.every((s) => s === 200), `${kind}: ${statuses}`);
    }
    const now = await settle(start + 2, 5);
    assert.ok(now <= start + 2, `${kind}: ${now} files open after 200 abandoned downloads, ${start} before`);
  }
  const after = await Promise.all(Array.from({ length: 20 }, (_, i) => download(i % 2 ? { 'Accept-Encoding': 'gzip' } : {})));
  for (const body of after) assert.ok(body.equals(content), 'a whole download after the abandoned ones');
});
