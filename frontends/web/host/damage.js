// Which part of the canvas a frame needs painted, against the frame last
// painted: nothing when its items only swayed a little (a character
// breathing), else the box around what changed, where it was and where it is.
// Items are matched by their hashes (layers.js `match`).
import { EMPTY, grow, itemBox, meets } from './bounds.js';

const WHOLE_SHARE = 0.6;  // a change over more of the canvas than this repaints it all
const HOLD_PIXELS = 0.5;  // an item that moved less than this (canvas pixels) is not painted again

// A frame as the painter sees it: { f: numbers, items: the items' table, start(k): where item k's
// numbers start, toTarget: the screen onto the canvas, key: the canvas's and screen's sizes }.
export class Damage {
  constructor() {
    this.known = new Map();  // an item's hash → its box on the canvas, while the key stays
    this.kept = null;        // the frame key those boxes are for
    this.last = null;        // the painted frame: its key, items' table, boxes and maps onto the canvas
  }

  // The next paint paints all (a picture came: its item did not change).
  forget() { this.last = null; }

  // The frame just painted, to compare the next ones with.
  painted(frame, boxes) {
    this.last = { key: frame.key, boxes, items: frame.items.slice(), places: Damage.places(frame) };
  }

  // Each item's map onto the canvas (its matrix after the screen's), six numbers an item.
  static places({ f, items, start, toTarget }) {
    const n = items.length / 3, out = new Float64Array(6 * n), t = toTarget;
    for (let k = 0; k < n; k++) {
      const i = start(k);
      const a = f[i + 1], b = f[i + 2], c = f[i + 3], d = f[i + 4], e = f[i + 5], g = f[i + 6];
      out.set([t[0] * a + t[2] * b, t[1] * a + t[3] * b, t[0] * c + t[2] * d, t[1] * c + t[3] * d,
        t[0] * e + t[2] * g + t[4], t[1] * e + t[3] * g + t[5]], 6 * k);
    }
    return out;
  }

  // True when the frame differs from the painted one only in items that moved, each by less than
  // HOLD_PIXELS anywhere (a character breathing): the canvas keeps what it shows, and the next
  // frames are still compared with the painted one, so a slow drift is painted once it shows.
  held(frame, match) {
    const last = this.last, items = frame.items;
    if (!last || last.key !== frame.key) return false;
    const moved = [];
    for (let k = 0; k < match.ages.length; k++) if (match.ages[k] === 0) moved.push(k);
    if (moved.length !== match.gone.length || moved.length === 0) return false;
    const now = Damage.places(frame);
    // Where the matched items around each one came from: an item paired with one from elsewhere in
    // the list would be drawn over or under other items than before.
    const n = match.from.length, before = new Int32Array(n), after = new Int32Array(n);
    for (let k = 0, p = -1; k < n; k++) {
      before[k] = p;
      if (match.from[k] >= 0) p = match.from[k];
    }
    for (let k = n - 1, p = last.items.length / 3; k >= 0; k--) {
      after[k] = p;
      if (match.from[k] >= 0) p = match.from[k];
    }
    for (let q = 0; q < moved.length; q++) {
      const k = moved[q], j = match.gone[q];
      if (items[3 * k + 2] !== last.items[3 * j + 2]) return false;  // drawn differently, not just moved
      if (before[k] > j || after[k] < j) return false;
      const b = last.boxes[j];
      if (!b || !Number.isFinite(b[0])) continue;  // drew nothing
      // Where a pixel of the painted item goes now: the new map after the painted one's inverse.
      const p = last.places.subarray(6 * j, 6 * j + 6), c = now.subarray(6 * k, 6 * k + 6);
      const dp = p[0] * p[3] - p[1] * p[2];
      if (!(Math.abs(dp) > 1e-9)) return false;
      const inv = [p[3] / dp, -p[1] / dp, -p[2] / dp, p[0] / dp];
      for (const [x, y] of [[b[0], b[1]], [b[2], b[1]], [b[0], b[3]], [b[2], b[3]]]) {
        const u = x - p[4], v = y - p[5];
        const lx = inv[0] * u + inv[2] * v, ly = inv[1] * u + inv[3] * v;
        const nx = c[0] * lx + c[2] * ly + c[4], ny = c[1] * lx + c[3] * ly + c[5];
        if (Math.abs(nx - x) >= HOLD_PIXELS || Math.abs(ny - y) >= HOLD_PIXELS) return false;
      }
    }
    return true;
  }

  // Each item's box on the canvas, kept by the item's hash while the canvas and the screen keep their size.
  boxes({ f, items, start, toTarget, key }, textBox) {
    if (this.kept !== key || this.known.size > 4096) {
      this.known.clear();
      this.kept = key;
    }
    const n = items.length / 3, out = new Array(n);
    for (let k = 0; k < n; k++) {
      const h = items[3 * k + 1];
      let b = this.known.get(h);
      if (b === undefined) this.known.set(h, (b = itemBox(f, start(k), start(k + 1), toTarget, textBox)));
      out[k] = b;
    }
    return out;
  }

  // The whole-pixel box [x, y, w, h] to repaint: every item that changed since the last paint, where
  // it was and where it is, grown until each item drawn here (not copied from a layer) is wholly in or
  // out of it, since Skia smooths a path crossing a clip's edge a little differently. Null: all of it.
  changed(frame, match, boxes, runs, W, H) {
    const last = this.last;
    if (!last || last.key !== frame.key) return null;
    const box = [...EMPTY];
    const add = (b) => {
      grow(box, Math.floor(b[0]), Math.floor(b[1]));
      grow(box, Math.ceil(b[2]), Math.ceil(b[3]));
    };
    const ages = match.ages, n = boxes.length;
    for (let k = 0; k < n; k++) {
      if (ages[k] > 0) continue;
      if (!boxes[k]) return null;
      add(boxes[k]);
    }
    for (const j of match.gone) {
      if (!last.boxes[j]) return null;
      add(last.boxes[j]);
    }
    const copied = new Uint8Array(n);
    for (const run of runs.values()) copied.fill(1, run.first, run.last + 1);
    for (let grew = true; grew;) {
      grew = false;
      for (let k = 0; k < n; k++) {
        const b = boxes[k];
        if (copied[k]) continue;
        if (!b) return null;
        if (!meets(b, box)) continue;
        if (b[0] >= box[0] && b[1] >= box[1] && b[2] <= box[2] && b[3] <= box[3]) continue;
        add(b);
        grew = true;
      }
      if ((box[2] - box[0]) * (box[3] - box[1]) > WHOLE_SHARE * W * H) return null;
    }
    const x0 = Math.max(0, box[0]), y0 = Math.max(0, box[1]), x1 = Math.min(W, box[2]), y1 = Math.min(H, box[3]);
    if (x1 <= x0 || y1 <= y0) return [0, 0, 0, 0];
    return [x0, y0, x1 - x0, y1 - y0];
  }
}
