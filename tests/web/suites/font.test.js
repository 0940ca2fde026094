// The page's font is cut to what it shows: every character the content
// writes (as itself or as a \u escape) keeps its glyph, and the rest of the
// font stays out of the download.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { root, webDir } from '../support/game.js';

const FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
let tmp;
before(() => { tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-font-')); });
after(() => fs.rmSync(tmp, { recursive: true, force: true }));

// The characters a font has, by fontTools (Debian's python3, where fonttools is installed).
function covered(font) {
  const out = execFileSync('/usr/bin/python3', ['-c',
    'import sys\nfrom fontTools.ttLib import TTFont\nprint(" ".join(str(c) for c in TTFont(sys.argv[1]).getBestCmap()))',
    font], { encoding: 'utf8' });
  return new Set(out.trim().split(' ').map(Number));
}

function characters(dir, out = new Set()) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) characters(p, out);
    else if (/\.(story|json)$/.test(e.name)) for (const c of fs.readFileSync(p, 'utf8')) out.add(c.codePointAt(0));
  }
  return out;
}

test('a content folder\'s characters, escaped or not, are in its cut font, and what it never writes is not', () => {
  const content = path.join(tmp, 'content');
  fs.mkdirSync(path.join(content, 'scripts'), { recursive: true });
  fs.writeFileSync(path.join(content, 'scripts', 'a.story'), 'Vinnie: Café → now');
  fs.writeFileSync(path.join(content, 'b.json'), '{"text": "Wait\\u2026 \\u00bf"}');
  const out = path.join(tmp, 'cut.woff2');
  execFileSync(process.execPath, [path.join(root, 'frontends/web/subset-font.mjs'), '--font', FONT, '--out', out, content],
    { stdio: 'pipe' });
  assert.equal(fs.readFileSync(out).subarray(0, 4).toString(), 'wOF2');
  const has = covered(out);
  for (const c of 'é→…¿ A~') assert.ok(has.has(c.codePointAt(0)), `'${c}' kept`);
  for (const c of 'ΩжŁ') assert.ok(!has.has(c.codePointAt(0)), `'${c}' left out`);
});

test('the built page\'s font has every character of the story content that DejaVu Sans draws', () => {
  const full = covered(FONT);
  const has = covered(path.join(webDir, 'DejaVuSans.woff2'));
  const missing = [...characters(path.join(root, 'content'))].filter((c) => c >= 0x20 && full.has(c) && !has.has(c));
  assert.deepEqual(missing.map((c) => String.fromCodePoint(c)), []);
});
