// Serves the page's folder over HTTP so a phone (or this machine's browser)
// can play: `node serve.mjs [--port N] [--host ADDR] [--dir DIR] [--watch CONTENT_DIR]`
// (DIR: the working folder unless given).
// With --watch the content folder is bundled again whenever a file in it
// changes, came or went, and served as /live/content.bin and in place of the
// build's content.bin (so a page loaded anew plays the folder as it is);
// /live/events (Server-Sent Events) tells the page each new version,
// /live/status says whether the server watches, and the page's offline
// worker is replaced by one that removes itself.
// 127.0.0.1 unless told otherwise. Only regular files inside the folder are
// served: the request path is decoded once, any ".." or odd segment is
// refused, and the real path (links followed) must stay inside the folder.
// A file with its content's hash in its name never changes, so it is cached
// for a year; any other is checked each time against its ETag. Beside a file,
// NAME.br and NAME.gz (written by the build) are sent instead to a browser
// that takes them.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json; charset=utf-8', '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.png': 'image/png',
  '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.webp': 'image/webp', '.gif': 'image/gif', '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml', '.woff2': 'font/woff2', '.webmanifest': 'application/manifest+json; charset=utf-8',
};
// The page runs only its own files: its scripts (and the game's wasm, compiled
// from fetched bytes), its style sheet, font, images and fetches, and no frame
// of another site may hold it.
export const CONTENT_SECURITY_POLICY = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self'", "img-src 'self'",
  "font-src 'self'", "connect-src 'self'", "worker-src 'self'", "manifest-src 'self'", "object-src 'none'", "base-uri 'none'", "form-action 'none'",
  "frame-ancestors 'self'",
].join('; ');
const SECURITY_HEADERS = {
  'Content-Security-Policy': CONTENT_SECURITY_POLICY,
  'Referrer-Policy': 'no-referrer',
  'X-Content-Type-Options': 'nosniff',
};
// Worth compressing: the game, its scripts, the content and the font shrink to a third or less.
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.json', '.wasm', '.ttf', '.css', '.bin', '.svg', '.webmanifest']);
// The build's content-hashed names: meanwhile.0123456789abcdef.wasm.
const HASHED = /\.[0-9a-f]{16}\.[a-z0-9]+$/;
const IMMUTABLE = 'public, max-age=31536000, immutable';
const USAGE = 'usage: serve [--port N] [--host ADDR] [--dir DIR] [--watch CONTENT_DIR]';
const here = path.dirname(fileURLToPath(import.meta.url));

export function parseArgs(argv, defaults) {
  const o = { ...defaults };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--help') return { help: true };
    if (!['--port', '--host', '--dir', '--watch'].includes(a)) throw new Error(`unknown option '${a}'`);
    if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
    const v = argv[++i];
    if (a === '--port') {
      if (!/^[0-9]{1,5}$/.test(v) || Number(v) > 65535) throw new Error(`--port takes a number from 0 to 65535, not '${v}'`);
      o.port = Number(v);
    } else if (a === '--host') {
      if (!v) throw new Error('--host needs an address');
      o.host = v;
    } else if (a === '--watch') {
      if (!v) throw new Error('--watch needs a content folder');
      o.watch = v;
    } else {
      o.dir = v;
    }
  }
  return o;
}

// The file a request path names inside `root` (a real path), or an HTTP status.
export function resolveRequest(root, urlPath) {
  const raw = urlPath.split('?')[0].split('#')[0];
  let decoded;
  try {
    decoded = decodeURIComponent(raw);
  } catch {
    return { status: 400 };
  }
  if (!decoded.startsWith('/') || decoded.includes('\0') || decoded.includes('\\')) return { status: 400 };
  const segments = decoded.split('/').slice(1);
  if (segments.some((s) => s === '..' || s === '.' || (s.startsWith('.') && s.length > 0))) return { status: 404 };
  const rel = decoded.endsWith('/') ? `${decoded}index.html` : decoded;
  const candidate = path.join(root, ...rel.split('/').filter(Boolean));
  let real;
  try {
    real = fs.realpathSync(candidate);
  } catch {
    return { status: 404 };
  }
  if (real !== root && !real.startsWith(root + path.sep)) return { status: 404 };  // a link out of the folder
  let stat;
  try {
    stat = fs.statSync(real);
  } catch {
    return { status: 404 };
  }
  if (!stat.isFile()) return { status: 404 };
  return { status: 200, file: real, size: stat.size, mtimeMs: stat.mtimeMs };
}

// The encodings a request's Accept-Encoding takes ("br;q=0" refuses br).
export function acceptedEncodings(header) {
  const out = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';').map((x) => x.trim());
    const q = params.find((p) => p.startsWith('q='));
    if (name && !(q && !(Number(q.slice(2)) > 0))) out.add(name);
  }
  if (out.has('*')) ['br', 'gzip'].forEach((e) => out.add(e));
  return out;
}

// A precompressed copy of `file` the build wrote beside it: a regular file
// inside the folder, no older than the file itself.
function precompressed(root, file, suffix, mtimeMs) {
  try {
    const real = fs.realpathSync(file + suffix);
    if (!real.startsWith(root + path.sep)) return null;
    const stat = fs.statSync(real);
    return stat.isFile() && stat.mtimeMs >= mtimeMs ? { file: real, size: stat.size } : null;
  } catch {
    return null;
  }
}

// Each file's ETag, worked out once per version of the file.
const etags = new Map();
function etagOf(file, size, mtimeMs) {
  const key = `${file}\0${size}\0${mtimeMs}`;
  let tag = etags.get(key);
  if (!tag) {
    try {
      tag = crypto.createHash('sha256').update(fs.readFileSync(file)).digest('base64url').slice(0, 22);
    } catch {
      return null;
    }
    if (etags.size > 1000) etags.clear();
    etags.set(key, tag);
  }
  return tag;
}

function matches(ifNoneMatch, etag) {
  return ifNoneMatch.split(',').map((t) => t.trim().replace(/^W\//, '')).some((t) => t === '*' || t === etag);
}

// Each file's size and modification time under `dir`, as one string: a
// look reads the folder's entries only, never the files.
function folderState(dir) {
  const out = [];
  const walk = (d) => {
    let entries;
    try {
      entries = fs.readdirSync(d, { withFileTypes: true });
    } catch {
      return;
    }
    for (const e of entries) {
      const full = path.join(d, e.name);
      if (e.isDirectory()) walk(full);
      else if (e.isFile()) {
        try {
          const st = fs.statSync(full);
          out.push(`${full}\0${st.size}\0${st.mtimeMs}`);
        } catch {
          // gone between the listing and the look: the next look tells
        }
      }
    }
  };
  walk(dir);
  return out.sort().join('\n');
}

// The content folder bundled again on every change (frontends/web/bundle-content.mjs)
// into a folder of its own; each bundle that builds is a new version, told
// to every page listening. `close()` stops the watch.
export function watchContent(contentDir, { servicesFile = path.join(here, '../../config/services.json'), everyMs = 250 } = {}) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-live-'));
  const listeners = new Set();
  const live = { version: 0, error: null, dir: out, listeners };
  let state = folderState(contentDir), busy = false, again = false;
  const tell = (event, data) => {
    for (const res of listeners) res.write(`event: ${event}\ndata: ${JSON.stringify(data)}\n\n`);
  };
  const build = () => {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    execFile(process.execPath, [path.join(here, 'bundle-content.mjs'), contentDir, servicesFile, out], (e, stdout, stderr) => {
      busy = false;
      if (e) {
        live.error = (stderr || e.message).trim();
        console.error(`serve: cannot bundle ${contentDir}: ${live.error}`);
        tell('bundle-error', { error: live.error });
      } else {
        live.error = null;
        live.version += 1;
        tell('content', { version: live.version });
      }
      if (again) {
        again = false;
        build();
      }
    });
  };
  build();
  const timer = setInterval(() => {
    const now = folderState(contentDir);
    if (now === state) return;
    state = now;
    build();
  }, everyMs);
  live.close = () => {
    clearInterval(timer);
    for (const res of listeners) res.end();
    listeners.clear();
    fs.rmSync(out, { recursive: true, force: true });
  };
  return live;
}

// While watching, the page keeps no offline copy: a worker an earlier
// visit installed is replaced by this one, which removes itself and its
// caches, so nothing answers for the server with old files.
const NO_WORKER = `self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(caches.keys()
  .then((keys) => Promise.all(keys.filter((k) => k.startsWith('meanwhile-')).map((k) => caches.delete(k))))
  .then(() => self.registration.unregister())));
`;
// The build's bundle, under its own or its hashed name.
const BUNDLE = /^\/content(\.[0-9a-f]{16})?\.bin$/;

function sendBundle(live, req, res, send) {
  let bytes;
  try {
    bytes = fs.readFileSync(path.join(live.dir, 'content.bin'));
  } catch {
    send(404, 'not found');
    return;
  }
  // Never cached: each version is asked for anew.
  res.writeHead(200, { ...SECURITY_HEADERS, 'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-store',
    'Content-Length': bytes.length });
  res.end(req.method === 'HEAD' ? undefined : bytes);
}

// The /live/ paths of a watching server, and while watching the bundle (the
// folder's as it is now, whatever build the page came from) and the worker;
// false for any other path.
function serveLive(live, req, res, send) {
  const p = (req.url || '/').split('?')[0];
  // Until the first bundle is made, the build's own.
  if (live && BUNDLE.test(p) && fs.existsSync(path.join(live.dir, 'content.bin'))) {
    sendBundle(live, req, res, send);
    return true;
  }
  if (live && p === '/sw.js') {
    res.writeHead(200, { ...SECURITY_HEADERS, 'Content-Type': 'text/javascript; charset=utf-8', 'Cache-Control': 'no-store' });
    res.end(req.method === 'HEAD' ? undefined : NO_WORKER);
    return true;
  }
  if (!p.startsWith('/live/')) return false;
  if (!live && p === '/live/status') {
    // Asked by every page as it starts: an answer, not a 404 in its console.
    res.writeHead(200, { ...SECURITY_HEADERS, 'Content-Type': 'application/json; charset=utf-8', 'Cache-Control': 'no-store' });
    res.end(req.method === 'HEAD' ? undefined : JSON.stringify({ watching: false }));
    return true;
  }
  if (!live) {
    send(404, 'not found');
    return true;
  }
  if (p === '/live/status') {
    res.writeHead(200, { ...SECURITY_HEADERS, 'Content-Type': 'application/json; charset=utf-8', 'Cache-Control': 'no-store' });
    res.end(req.method === 'HEAD' ? undefined : JSON.stringify({ watching: true, version: live.version, error: live.error }));
  } else if (p === '/live/events') {
    res.writeHead(200, { ...SECURITY_HEADERS, 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-store' });
    if (req.method === 'HEAD') return res.end(), true;
    res.write(`retry: 1000\nevent: content\ndata: ${JSON.stringify({ version: live.version })}\n\n`);
    live.listeners.add(res);
    req.on('close', () => live.listeners.delete(res));
  } else if (p === '/live/content.bin') {
    sendBundle(live, req, res, send);
  } else {
    send(404, 'not found');
  }
  return true;
}

export function createServer(dir, { live = null } = {}) {
  const root = fs.realpathSync(dir);
  return http.createServer((req, res) => {
    const send = (status, text) => {
      res.writeHead(status, { ...SECURITY_HEADERS, 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(req.method === 'HEAD' ? undefined : `${text}\n`);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.setHeader('Allow', 'GET, HEAD');
      send(405, 'method not allowed');
      return;
    }
    if (serveLive(live, req, res, send)) return;
    const r = resolveRequest(root, req.url || '/');
    if (r.status !== 200) {
      send(r.status, r.status === 400 ? 'bad request' : 'not found');
      return;
    }
    const ext = path.extname(r.file).toLowerCase();
    const accepted = COMPRESSED.has(ext) ? acceptedEncodings(req.headers['accept-encoding']) : new Set();
    let body = { file: r.file, size: r.size }, encoding = null;
    for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      const copy = accepted.has(name) && precompressed(root, r.file, suffix, r.mtimeMs);
      if (copy) {
        body = copy;
        encoding = name;
        break;
      }
    }
    // A folder without the build's copies (a dev build) is compressed on the way.
    const gzipNow = !encoding && accepted.has('gzip');
    if (gzipNow) encoding = 'gzip';
    const headers = {
      ...SECURITY_HEADERS,
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': HASHED.test(r.file) ? IMMUTABLE : 'no-cache',
      Vary: 'Accept-Encoding',
    };
    if (!HASHED.test(r.file)) {
      const tag = etagOf(r.file, r.size, r.mtimeMs);
      if (tag) {
        // One tag per representation: the br and the gzip bytes differ.
        const etag = `"${tag}${encoding ? `-${encoding}` : ''}"`;
        headers.ETag = etag;
        if (req.headers['if-none-match'] && matches(req.headers['if-none-match'], etag)) {
          delete headers['Content-Type'];
          res.writeHead(304, headers);
          res.end();
          return;
        }
      }
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    if (!gzipNow) headers['Content-Length'] = body.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD' || res.destroyed) {
      res.end();
      return;
    }
    // A client gone mid-download (or a file that fails to read) ends every
    // stream of the chain: the file is closed and its buffers freed, where
    // pipe() would leave the file open, paused, for ever.
    const chain = [fs.createReadStream(body.file), ...(gzipNow ? [zlib.createGzip()] : []), res];
    pipeline(chain, (e) => {
      if (e) res.destroy();
    });
  });
}

function addresses(host, port) {
  if (host !== '0.0.0.0' && host !== '::') return [`http://${host.includes(':') ? `[${host}]` : host}:${port}/`];
  const out = [];
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || []) if (a.family === 'IPv4') out.push(`http://${a.address}:${port}/`);
  return out;
}

function main() {
  let o;
  try {
    o = parseArgs(process.argv.slice(2), { port: 8080, host: '127.0.0.1', dir: process.cwd() });
  } catch (e) {
    console.error(`serve: ${e.message}\n${USAGE}`);
    process.exit(2);
  }
  if (o.help) {
    console.log(USAGE);
    return;
  }
  if (!fs.existsSync(path.join(o.dir, 'index.html'))) {
    console.error(`serve: ${o.dir}: no index.html there (build the page with scripts/web-build.sh)`);
    process.exit(1);
  }
  if (o.watch && !fs.statSync(o.watch, { throwIfNoEntry: false })?.isDirectory()) {
    console.error(`serve: --watch ${o.watch}: not a folder`);
    process.exit(1);
  }
  const live = o.watch ? watchContent(path.resolve(o.watch)) : null;
  const server = createServer(o.dir, { live });
  server.on('error', (e) => {
    console.error(`serve: cannot listen on ${o.host}:${o.port}: ${e.message}`);
    process.exit(1);
  });
  server.listen(o.port, o.host, () => {
    const port = server.address().port;
    console.log(`Serving ${fs.realpathSync(o.dir)}; play at:`);
    for (const a of addresses(o.host, port)) console.log(`  ${a}`);
    if (o.host === '127.0.0.1') console.log('(only this machine; --host 0.0.0.0 lets a phone on the same network in)');
    if (live) console.log(`Watching ${path.resolve(o.watch)}: the page takes each change as it is saved`);
  });
}

if (process.argv[1] && fs.realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) main();
