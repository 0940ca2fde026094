// Readies a built page folder for serving: the big files get copies named by
// their content's hash (cached for a year, never refetched), the page's
// pointers to them are rewritten (assets.js's map, index.html's preloads),
// the service worker gets the list of files to keep for offline play and a
// version that changes with any of them, and every text or wasm file gets a
// brotli and a gzip copy beside it. Run again after a file changed (another
// content bundle, say): it works from the folder as it finds it.
//   node stamp.mjs OUT_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

// The files worth a hashed name: the rest are small and checked by ETag.
const BIG = ['meanwhile.wasm', 'DejaVuSans.woff2', 'content.bin', 'content.json'];
const HASH = /^[0-9a-f]{16}$/;
const COMPRESS = new Set(['.html', '.js', '.mjs', '.css', '.json', '.bin', '.wasm', '.svg', '.webmanifest', '.ttf']);
// Files the page itself never asks for, so not kept offline: the worker, and
// the install icons (the phone keeps its own copy of the one it shows).
const notPage = (rel) => rel === 'sw.js' || /^icon-.*\.png$/.test(rel);

const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

function walk(dir, rel, out) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    if (e.name.startsWith('.')) continue;  // never served
    const r = rel ? `${rel}/${e.name}` : e.name;
    if (e.isDirectory()) walk(path.join(dir, e.name), r, out);
    else if (e.isFile()) out.push(r);
  }
  return out;
}

function split(name) {
  const ext = path.extname(name);
  return { stem: name.slice(0, name.length - ext.length), ext };
}

// Writes `text` into `file` in place of what `pattern` matches; the file must have that place.
function rewrite(dir, file, pattern, text) {
  const p = path.join(dir, file);
  if (!fs.existsSync(p)) return;
  const before = fs.readFileSync(p, 'utf8');
  if (!pattern.test(before)) throw new Error(`${p}: no place for the build's ${pattern} (was the line renamed?)`);
  const after = before.replace(pattern, () => text);
  if (after !== before) fs.writeFileSync(p, after);
}

function hashBigFiles(dir) {
  const served = {};
  const names = fs.readdirSync(dir);
  for (const plain of BIG) {
    const file = path.join(dir, plain);
    if (!fs.existsSync(file)) continue;
    const { stem, ext } = split(plain);
    const hashed = `${stem}.${sha(fs.readFileSync(file)).slice(0, 16)}${ext}`;
    // Copies of an earlier build go: a folder keeps one version of each.
    for (const n of names) {
      const m = n.startsWith(`${stem}.`) && n.slice(stem.length + 1).split('.');
      if (m && HASH.test(m[0]) && `.${m[1]}` === ext && !n.startsWith(hashed)) fs.rmSync(path.join(dir, n));
    }
    if (!fs.existsSync(path.join(dir, hashed))) fs.copyFileSync(file, path.join(dir, hashed));
    served[plain] = hashed;
  }
  return served;
}

function compress(dir, files) {
  for (const rel of files) {
    const file = path.join(dir, rel);
    if (!COMPRESS.has(path.extname(rel).toLowerCase())) continue;
    const stat = fs.statSync(file);
    const bytes = fs.readFileSync(file);
    const copies = {
      '.br': () => zlib.brotliCompressSync(bytes, {
        params: {
          [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
          [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
          [zlib.constants.BROTLI_PARAM_MODE]: rel.endsWith('.wasm') ? zlib.constants.BROTLI_MODE_GENERIC
            : zlib.constants.BROTLI_MODE_TEXT,
        },
      }),
      '.gz': () => zlib.gzipSync(bytes, { level: 9 }),
    };
    for (const [suffix, make] of Object.entries(copies)) {
      const to = file + suffix;
      const old = fs.statSync(to, { throwIfNoEntry: false });
      if (old && old.mtimeMs >= stat.mtimeMs) continue;  // made from these bytes already
      const packed = make();
      // No smaller: the server sends the file itself.
      if (packed.length < bytes.length) fs.writeFileSync(to, packed);
      else fs.rmSync(to, { force: true });
    }
  }
}

export function stamp(dir) {
  const served = hashBigFiles(dir);
  const plainCopies = new Set(Object.keys(served));
  rewrite(dir, 'assets.js', /^const SERVED = .*;$/m, `const SERVED = ${JSON.stringify(served)};`);
  for (const [plain, hashed] of Object.entries(served)) {
    const { stem, ext } = split(plain);
    const href = new RegExp(`href="${stem.replace(/\./g, '\\.')}(\\.[0-9a-f]{16})?${ext.replace('.', '\\.')}"`, 'g');
    const html = path.join(dir, 'index.html');
    if (fs.existsSync(html)) fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace(href, `href="${hashed}"`));
  }

  // Stale copies of a file that is gone go too.
  let files = walk(dir, '', []);
  for (const rel of files) {
    const m = /^(.*)\.(br|gz)$/.exec(rel);
    if (m && (!files.includes(m[1]) || plainCopies.has(m[1]))) fs.rmSync(path.join(dir, rel));
  }
  files = walk(dir, '', []).filter((r) => !/\.(br|gz)$/.test(r));

  // What the page needs offline, with the hash of each in the version: any change makes a new worker.
  const page = files.filter((r) => !plainCopies.has(r) && !notPage(r)).sort();
  const version = sha(page.map((r) => `${r}\0${sha(fs.readFileSync(path.join(dir, r)))}`).join('\n')).slice(0, 16);
  const urls = page.map((r) => r.split('/').map(encodeURIComponent).join('/'));
  rewrite(dir, 'sw.js', /^const VERSION = .*;$/m, `const VERSION = '${version}';`);
  rewrite(dir, 'sw.js', /^const FILES = .*;$/m, `const FILES = ${JSON.stringify(urls)};`);

  compress(dir, files.filter((r) => !plainCopies.has(r)));
  return { served, version, files: page };
}

function main([dir]) {
  if (!dir || !fs.statSync(dir, { throwIfNoEntry: false })?.isDirectory()) {
    console.error(`usage: node stamp.mjs OUT_DIR${dir ? ` (${dir}: not a folder)` : ''}`);
    process.exit(2);
  }
  try {
    stamp(dir);
  } catch (e) {
    console.error(`stamp: ${e.message}`);
    process.exit(1);
  }
}

if (process.argv[1] && fs.realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) main(process.argv.slice(2));
