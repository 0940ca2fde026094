// A screenshot against its reference PNG, compared in the browser (no image
// packages): the share of pixels whose colour differs by more than a small
// amount in any channel must stay under a limit, so font smoothing and
// rounding may differ a little but a moved or missing text may not.
// MW_UPDATE_REFERENCE=1 writes the reference instead.
import fs from 'node:fs';
import path from 'node:path';
import { root } from './game.js';

export const referenceDir = path.join(root, 'tests/web/reference');
const outputDir = path.join(root, 'tests/web/output');

export async function compareWithReference(browser, name, png, { channel = 48, share = 0.004 } = {}) {
  const reference = path.join(referenceDir, `${name}.png`);
  if (process.env.MW_UPDATE_REFERENCE === '1') {
    fs.mkdirSync(referenceDir, { recursive: true });
    fs.writeFileSync(reference, png);
    return { updated: true };
  }
  if (!fs.existsSync(reference))
    throw new Error(`${reference}: no reference picture (MW_UPDATE_REFERENCE=1 scripts/test-web.sh makes it)`);
  const page = await browser.newPage();
  try {
    const result = await page.evaluate(async ([a, b, channelLimit]) => {
      const decode = async (b64) => createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const [x, y] = await Promise.all([decode(a), decode(b)]);
      if (x.width !== y.width || x.height !== y.height)
        return { sizes: `${x.width}×${x.height} against ${y.width}×${y.height}` };
      const pixels = (img) => {
        const c = new OffscreenCanvas(img.width, img.height);
        const ctx = c.getContext('2d');
        ctx.drawImage(img, 0, 0);
        return ctx.getImageData(0, 0, img.width, img.height).data;
      };
      const p = pixels(x), q = pixels(y);
      const diff = new OffscreenCanvas(x.width, x.height);
      const dctx = diff.getContext('2d');
      const out = dctx.createImageData(x.width, x.height);
      let differing = 0;
      for (let i = 0; i < p.length; i += 4) {
        const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
        const bad = d > channelLimit;
        if (bad) differing++;
        out.data[i] = bad ? 255 : p[i] / 3;
        out.data[i + 1] = bad ? 0 : p[i + 1] / 3;
        out.data[i + 2] = bad ? 0 : p[i + 2] / 3;
        out.data[i + 3] = 255;
      }
      dctx.putImageData(out, 0, 0);
      const blob = await diff.convertToBlob({ type: 'image/png' });
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let bin = '';
      for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return { share: differing / (p.length / 4), diff: btoa(bin) };
    }, [png.toString('base64'), fs.readFileSync(reference).toString('base64'), channel]);
    if (result.sizes || result.share > share) {
      fs.mkdirSync(outputDir, { recursive: true });
      fs.writeFileSync(path.join(outputDir, `${name}.actual.png`), png);
      if (result.diff) fs.writeFileSync(path.join(outputDir, `${name}.diff.png`), Buffer.from(result.diff, 'base64'));
    }
    return result;
  } finally {
    await page.close();
  }
}
