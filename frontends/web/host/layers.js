// Which parts of a frame the painter copies from a canvas of their own
// instead of drawing them again: runs of consecutive items that have not
// changed for a while (a room's wall, characters standing still, the HUD).
// Items are told apart by the hashes the game writes beside its draw list
// (frontends/web/DrawEncoder.h), and matched against the last painted frame
// by them, so an item that only moved up the list (a balloon added below it)
// keeps its age.
const SETTLED_PAINTS = 8;   // unchanged this many paints: taken as still
const MIN_NUMBERS = 200;    // a run smaller than this draws faster than a whole canvas copies
const MAX_LAYERS = 3;       // each is a canvas the size of the page's: memory on a small phone

const mix = (h, w) => {
  h = Math.imul(h ^ w, 0x9e3779b1);
  return (h ^ (h >>> 15)) >>> 0;
};

export class Layers {
  constructor() {
    this.hashes = [];      // the last painted frame's item hashes
    this.ages = [];        // and how many paints each had been unchanged
    this.kept = new Map(); // run key → layer, drawn in an earlier paint
    this.spare = [];       // canvases of layers no longer used
  }

  // The runs to copy in this paint, by their first item: {first, last, layer, fresh}; the
  // frame's match (match()) becomes the one the next frame is matched against.
  // items: the game's table (start, hash, body hash per item); end: where the numbers end;
  // frameKey: what else a layer's pixels depend on (canvas size, screen, clear colour).
  plan(match, items, end, frameKey, width, height) {
    const n = items.length / 3;
    const ages = match.ages;
    this.hashes = match.hashes;
    this.ages = ages;
    const runs = [];
    for (let k = 0; k < n;) {
      if (ages[k] < SETTLED_PAINTS) { ++k; continue; }
      const first = k;
      let key = mix(frameKey, first === 0 ? 1 : 2);
      while (k < n && ages[k] >= SETTLED_PAINTS) key = mix(key, items[3 * k++ + 1]);
      const to = k < n ? items[3 * k] : end;
      if (to - items[3 * first] >= MIN_NUMBERS) runs.push({ first, last: k - 1, key, size: to - items[3 * first] });
    }
    runs.sort((a, b) => b.size - a.size);
    runs.length = Math.min(runs.length, MAX_LAYERS);
    const used = new Map();
    for (const run of runs) {
      run.layer = this.kept.get(run.key);
      run.fresh = !run.layer;
      if (run.layer) used.set(run.key, run.layer);
    }
    for (const [key, layer] of this.kept) if (!used.has(key)) this.spare.push(layer);
    for (const run of runs) {
      if (!run.fresh) continue;
      run.layer = this.spare.pop() || this.make();
      used.set(run.key, run.layer);
    }
    this.spare.length = 0;  // a canvas nothing needs now goes: memory before speed
    for (const run of runs) {
      const c = run.layer.canvas;
      if (c.width !== width || c.height !== height) {
        c.width = width;
        c.height = height;
      }
    }
    this.kept = used;
    const byFirst = new Map();
    for (const run of runs) byFirst.set(run.first, run);
    return byFirst;
  }

  // A layer drawn with a picture still loading is not kept: it is drawn again once it has come.
  forget(run) {
    this.kept.delete(run.key);
  }

  make() {
    const canvas = document.createElement('canvas');
    return { canvas, ctx: canvas.getContext('2d') };
  }

  // Each item's age: one more than its match's in the last paint, 0 when it is new or changed;
  // which item of the last paint it matched (from, -1 for none); and the last paint's items
  // without a match now (changed, gone or moved across others). Matches keep the list's order.
  match(items) {
    const n = items.length / 3;
    const where = new Map();
    for (let j = 0; j < this.hashes.length; j++) {
      const list = where.get(this.hashes[j]);
      if (list) list.push(j); else where.set(this.hashes[j], [j]);
    }
    const hashes = new Array(n), ages = new Array(n), taken = new Uint8Array(this.hashes.length);
    const from = new Int32Array(n).fill(-1);
    let j = 0;
    for (let k = 0; k < n; k++) {
      const h = items[3 * k + 1];
      hashes[k] = h;
      ages[k] = 0;
      const list = where.get(h);
      if (!list) continue;
      const at = list.find((i) => i >= j);
      if (at === undefined) continue;
      ages[k] = this.ages[at] + 1;
      taken[at] = 1;
      from[k] = at;
      j = at + 1;
    }
    const gone = [];
    for (let i = 0; i < this.hashes.length; i++) if (!taken[i]) gone.push(i);
    return { hashes, ages, from, gone };
  }
}

export { mix };
