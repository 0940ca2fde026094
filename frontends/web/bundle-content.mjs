// Bundles a content folder for the page: every .json and .story file into
// content.bin, image files copied beside it under content/ (and named in the
// bundle), and the privacy links of the services configuration (the
// attribution token stays out of the served folder). content.bin is what
// frontends/web/BundleFiles.h reads: the page hands it to the game as it
// came, with no parsing of its own. Integers are 32-bit little-endian:
//   "MWCB", version 1, file count, image count,
//   per file: path length, path (UTF-8), data length, data; per image: path length, path
//   node bundle-content.mjs CONTENT_DIR SERVICES_JSON OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const IMAGES = new Set(['.png', '.jpg', '.jpeg', '.webp', '.gif']);
// Story scripts compile inside the game, as on desktop.
const TEXTS = new Set(['.json', '.story', '.po']);

function walk(dir, rel, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const full = path.join(dir, entry.name), r = rel ? `${rel}/${entry.name}` : entry.name;
    if (entry.isDirectory()) walk(full, r, out);
    else if (entry.isFile()) out.push(r);  // links are left out: nothing outside the folder is served
  }
}

function main([contentDir, servicesFile, outDir]) {
  if (!contentDir || !outDir) {
    console.error('usage: node bundle-content.mjs CONTENT_DIR SERVICES_JSON OUT_DIR');
    process.exit(2);
  }
  if (!fs.statSync(contentDir, { throwIfNoEntry: false })?.isDirectory()) {
    console.error(`${contentDir}: not a folder`);
    process.exit(1);
  }
  const rels = [];
  walk(contentDir, '', rels);
  const files = [];  // [path, bytes]
  const images = [];  // served beside the bundle: the game knows they are there
  fs.rmSync(path.join(outDir, 'content'), { recursive: true, force: true });
  for (const rel of rels) {
    const ext = path.extname(rel).toLowerCase();
    if (TEXTS.has(ext)) files.push([`content/${rel}`, fs.readFileSync(path.join(contentDir, rel))]);
    else if (IMAGES.has(ext)) {
      const to = path.join(outDir, 'content', rel);
      fs.mkdirSync(path.dirname(to), { recursive: true });
      fs.copyFileSync(path.join(contentDir, rel), to);
      images.push(`content/${rel}`);
    }
  }
  if (servicesFile && fs.existsSync(servicesFile)) {
    let services;
    try {
      services = JSON.parse(fs.readFileSync(servicesFile, 'utf8'));
    } catch (e) {
      console.error(`${servicesFile}: ${e.message}`);
      process.exit(1);
    }
    if (Array.isArray(services.privacyLinks))
      files.push(['config/services.json', Buffer.from(JSON.stringify({ privacyLinks: services.privacyLinks }))]);
  }
  fs.mkdirSync(outDir, { recursive: true });
  const out = path.join(outDir, 'content.bin');
  fs.writeFileSync(`${out}.tmp`, bundle(files, images));
  fs.renameSync(`${out}.tmp`, out);
  fs.rmSync(path.join(outDir, 'content.json'), { force: true });  // the bundle of older builds
}

// The bundle's bytes: files as [path, text or bytes], images as paths.
export function bundle(files, images = []) {
  const u32 = (n) => {
    const b = Buffer.alloc(4);
    b.writeUInt32LE(n);
    return b;
  };
  const parts = [Buffer.from('MWCB'), u32(1), u32(files.length), u32(images.length)];
  const entry = (bytes) => parts.push(u32(bytes.length), bytes);
  for (const [name, data] of files) {
    entry(Buffer.from(name));
    entry(Buffer.from(data));
  }
  for (const name of images) entry(Buffer.from(name));
  return Buffer.concat(parts);
}

if (process.argv[1] && fs.realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) main(process.argv.slice(2));
