// Cuts the font down to the characters the page can show, as WOFF2: printable
// ASCII (what a player types) and every character written in the given files
// and folders (the content, the page, the game's sources), \u escapes
// included. Made from the content itself, so no text of it can miss a glyph.
// Needs fontTools' pyftsubset (Debian: fonttools, python3-brotli).
//   node subset-font.mjs --font TTF --out FILE.woff2 [--pyftsubset PROGRAM] PATH...
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const TEXTS = new Set(['.story', '.json', '.po', '.html', '.js', '.mjs', '.css', '.cpp', '.h']);
const USAGE = 'usage: node subset-font.mjs --font TTF --out FILE.woff2 [--pyftsubset PROGRAM] PATH...';

function collect(p, chars) {
  const stat = fs.statSync(p, { throwIfNoEntry: false });
  if (!stat) throw new Error(`${p}: no such file or folder`);
  if (stat.isDirectory()) {
    for (const e of fs.readdirSync(p).sort()) {
      const full = path.join(p, e);
      if (fs.statSync(full).isDirectory() || TEXTS.has(path.extname(e).toLowerCase())) collect(full, chars);
    }
    return;
  }
  const text = fs.readFileSync(p, 'utf8')
    .replace(/\\u([dD][89abAB][0-9a-fA-F]{2})\\u([dD][c-fC-F][0-9a-fA-F]{2})/g,
      (_, hi, lo) => String.fromCharCode(parseInt(hi, 16), parseInt(lo, 16)))
    .replace(/\\u([0-9a-fA-F]{4})/g, (_, h) => String.fromCharCode(parseInt(h, 16)));
  for (const c of text) {
    const code = c.codePointAt(0);
    if (code >= 0xa0 && !(code >= 0xd800 && code <= 0xdfff)) chars.add(c);
  }
}

function pageCharacters(paths) {
  const chars = new Set();
  for (let c = 0x20; c < 0x7f; c++) chars.add(String.fromCharCode(c));
  for (const p of paths) collect(p, chars);
  return [...chars].sort();
}

function main(argv) {
  const o = { pyftsubset: 'pyftsubset', paths: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (['--font', '--out', '--pyftsubset'].includes(a)) {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value\n${USAGE}`);
      o[a.slice(2)] = argv[++i];
    } else if (a.startsWith('--')) throw new Error(`unknown option '${a}'\n${USAGE}`);
    else o.paths.push(a);
  }
  if (!o.font || !o.out) throw new Error(USAGE);
  const chars = pageCharacters(o.paths);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-font-'));
  try {
    const list = path.join(tmp, 'characters.txt');
    fs.writeFileSync(list, chars.join(''));
    const partial = `${o.out}.part`;
    const r = spawnSync(o.pyftsubset, [o.font, `--text-file=${list}`, '--flavor=woff2', `--output-file=${partial}`],
      { encoding: 'utf8' });
    if (r.error) throw new Error(`${o.pyftsubset}: ${r.error.message} (install fonttools and python3-brotli)`);
    if (r.status !== 0) throw new Error(`${o.pyftsubset} failed on ${o.font}:\n${r.stderr}`);
    fs.renameSync(partial, o.out);  // never half a font under the real name
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

try {
  main(process.argv.slice(2));
} catch (e) {
  console.error(`subset-font: ${e.message}`);
  process.exit(1);
}
