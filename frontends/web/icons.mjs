// Draws the page's install icons from the story's own vector art: Vinnie's
// face from the police department's mugshots, on the page's black (and, for
// the maskable icon, small enough to survive any launcher's crop). Writes
// frontends/web/host/icon-192.png, icon-512.png and icon-maskable-512.png;
// run it again when the face changes. Needs Chromium and tests/web's packages
// (scripts/test-web.sh installs both).
//   node frontends/web/icons.mjs [--sprite ID]
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const rgba = (c) => `rgba(${c.slice(0, 3).map((v) => Math.round(v * 255)).join(',')},${c.length > 3 ? c[3] : 1})`;

// One shape as SVG, in the sprite's units with y up (the group flips it).
function shapeSvg(s, sprite) {
  const outline = s.outline || s.outlineWidth !== undefined ? s : sprite;
  const width = outline.outlineWidth || 0;
  const paint = `fill="${s.fill ? rgba(s.fill) : 'none'}"` +
    (width > 0 ? ` stroke="${rgba(outline.outline || [0, 0, 0])}" stroke-width="${width}" stroke-linejoin="round"` : '');
  const [cx, cy] = s.center || [0, 0];
  const turn = s.rotation ? ` transform="rotate(${s.rotation} ${cx} ${cy})"` : '';
  const [w, h] = s.size || [1, 1];
  switch (s.kind) {
    case 'circle': return `<circle cx="${cx}" cy="${cy}" r="${s.radius ?? 0.5}" ${paint}/>`;
    case 'ellipse': return `<ellipse cx="${cx}" cy="${cy}" rx="${w / 2}" ry="${h / 2}"${turn} ${paint}/>`;
    case 'rect':
    case 'roundedRect': {
      const r = s.kind === 'roundedRect' ? Math.min(s.radius ?? 0.5, w / 2, h / 2) : 0;
      return `<rect x="${cx - w / 2}" y="${cy - h / 2}" width="${w}" height="${h}" rx="${r}"${turn} ${paint}/>`;
    }
    case 'polygon':
      return `<polygon points="${s.points.map(([x, y]) => `${x + cx},${y + cy}`).join(' ')}"${turn} ${paint}/>`;
    default: throw new Error(`a shape of kind '${s.kind}'`);
  }
}

// The sprite centred on a square of `px` pixels, its box `fill` of the side.
function iconSvg(sprite, px, fill, background, round) {
  const [w, h] = sprite.size;
  const k = (px * fill) / Math.max(w, h);
  const shapes = sprite.shapes.map((s) => shapeSvg(s, sprite)).join('');
  const back = round ? `<rect width="${px}" height="${px}" rx="${px * 0.22}" fill="${background}"/>`
    : `<rect width="${px}" height="${px}" fill="${background}"/>`;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${px}" height="${px}" viewBox="0 0 ${px} ${px}">${back}` +
    `<g transform="translate(${px / 2} ${px / 2}) scale(${k} ${-k})">${shapes}</g></svg>`;
}

async function main(argv) {
  const id = argv[0] === '--sprite' ? argv[1] : 'pd/mug/vinnie';
  const file = path.join(root, 'content/story/characters.json');
  const sprite = JSON.parse(fs.readFileSync(file, 'utf8')).records.find((r) => r.id === id);
  if (!sprite?.shapes) throw new Error(`${file}: no vector sprite '${id}'`);
  const icons = [
    ['icon-192.png', 192, 0.8, true], ['icon-512.png', 512, 0.8, true],
    // A launcher keeps at least the middle circle of 80% of the side.
    ['icon-maskable-512.png', 512, 0.55, false],
  ];
  const browser = await chromium.launch({ executablePath: process.env.MW_CHROMIUM || '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [] });
  try {
    const page = await browser.newPage();
    for (const [name, px, fill, round] of icons) {
      await page.setViewportSize({ width: px, height: px });
      await page.setContent(`<body style="margin:0">${iconSvg(sprite, px, fill, '#000', round)}</body>`);
      const out = path.join(root, 'frontends/web/host', name);
      await page.locator('svg').screenshot({ path: out, omitBackground: true });
      console.log(`${out}: ${fs.statSync(out).size} bytes`);
    }
  } finally {
    await browser.close();
  }
}

main(process.argv.slice(2)).catch((e) => {
  console.error(`icons: ${e.message}`);
  process.exit(1);
});
