// Bundles a content folder for the page: every .json and .story file into content.json
// ({"files": {"content/<path>": text}, "images": ["content/<path>"]}), image
// files copied beside it under content/, and the privacy links of the services configuration (the
// attribution token stays out of the served folder).
//   node bundle-content.mjs CONTENT_DIR SERVICES_JSON OUT_DIR
import fs from 'node:fs';
import path from 'node:path';

const IMAGES = new Set(['.png', '.jpg', '.jpeg', '.webp', '.gif']);
// Story scripts compile inside the game, as on desktop.
const TEXTS = new Set(['.json', '.story']);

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
  const files = {};
  const images = [];  // served beside the bundle: the game knows they are there
  fs.rmSync(path.join(outDir, 'content'), { recursive: true, force: true });
  for (const rel of rels) {
    const ext = path.extname(rel).toLowerCase();
    if (TEXTS.has(ext)) files[`content/${rel}`] = fs.readFileSync(path.join(contentDir, rel), 'utf8');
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
      files['config/services.json'] = JSON.stringify({ privacyLinks: services.privacyLinks });
  }
  fs.mkdirSync(outDir, { recursive: true });
  const out = path.join(outDir, 'content.json');
  fs.writeFileSync(`${out}.tmp`, JSON.stringify({ files, images }));
  fs.renameSync(`${out}.tmp`, out);
}

main(process.argv.slice(2));
