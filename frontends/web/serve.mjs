// Serves the page's folder over HTTP so a phone (or this machine's browser)
// can play: `node serve.mjs [--port N] [--host ADDR] [--dir DIR]` (DIR: the
// working folder unless given).
// 127.0.0.1 unless told otherwise. Only regular files inside the folder are
// served: the request path is decoded once, any ".." or odd segment is
// refused, and the real path (links followed) must stay inside the folder.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json; charset=utf-8', '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.png': 'image/png',
  '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.webp': 'image/webp', '.gif': 'image/gif', '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
};
// The page runs only its own files: its scripts (and the game's wasm, compiled
// from fetched bytes), its style sheet, font, images and fetches, and no frame
// of another site may hold it.
export const CONTENT_SECURITY_POLICY = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self'", "img-src 'self'",
  "font-src 'self'", "connect-src 'self'", "object-src 'none'", "base-uri 'none'", "form-action 'none'",
  "frame-ancestors 'self'",
].join('; ');
const SECURITY_HEADERS = {
  'Content-Security-Policy': CONTENT_SECURITY_POLICY,
  'Referrer-Policy': 'no-referrer',
  'X-Content-Type-Options': 'nosniff',
};
// Worth compressing on the way: the game, its scripts, the content and the font shrink to a third or less.
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.json', '.wasm', '.ttf', '.css']);
const USAGE = 'usage: serve [--port N] [--host ADDR] [--dir DIR]';

export function parseArgs(argv, defaults) {
  const o = { ...defaults };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--help') return { help: true };
    if (!['--port', '--host', '--dir'].includes(a)) throw new Error(`unknown option '${a}'`);
    if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
    const v = argv[++i];
    if (a === '--port') {
      if (!/^[0-9]{1,5}$/.test(v) || Number(v) > 65535) throw new Error(`--port takes a number from 0 to 65535, not '${v}'`);
      o.port = Number(v);
    } else if (a === '--host') {
      if (!v) throw new Error('--host needs an address');
      o.host = v;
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
  return { status: 200, file: real, size: stat.size };
}

export function createServer(dir) {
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
    const r = resolveRequest(root, req.url || '/');
    if (r.status !== 200) {
      send(r.status, r.status === 400 ? 'bad request' : 'not found');
      return;
    }
    const ext = path.extname(r.file).toLowerCase();
    const gzip = COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const headers = {
      ...SECURITY_HEADERS,
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    if (gzip) headers['Content-Encoding'] = 'gzip';
    else headers['Content-Length'] = r.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD' || res.destroyed) {
      res.end();
      return;
    }
    // A client gone mid-download (or a file that fails to read) ends every
    // stream of the chain: the file is closed and its buffers freed, where
    // pipe() would leave the file open, paused, for ever.
    const chain = [fs.createReadStream(r.file), ...(gzip ? [zlib.createGzip()] : []), res];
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
  const server = createServer(o.dir);
  server.on('error', (e) => {
    console.error(`serve: cannot listen on ${o.host}:${o.port}: ${e.message}`);
    process.exit(1);
  });
  server.listen(o.port, o.host, () => {
    const port = server.address().port;
    console.log(`Serving ${fs.realpathSync(o.dir)}; play at:`);
    for (const a of addresses(o.host, port)) console.log(`  ${a}`);
    if (o.host === '127.0.0.1') console.log('(only this machine; --host 0.0.0.0 lets a phone on the same network in)');
  });
}

if (process.argv[1] && fs.realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) main();
