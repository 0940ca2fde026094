// Draws the game's frame (the numbers frontends/web/DrawEncoder writes) with
// the canvas 2D API, the way the desktop draws its draw list: vector shapes
// with soft (anti-aliased) edges and outlines centred on them, image sprites
// stretched over their box, texts in DejaVu Sans laid out whole so that a
// line typing itself out never re-wraps.
//
// A slow phone cannot draw a busy scene every refresh, so the canvas is
// painted only when the frame differs from the one it shows (items that only
// sway by less than half a pixel do not count), and then only in the box
// around what changed; runs of items that hold still come from canvases
// drawn once (layers.js), and each shape's path is built once and kept
// while its item is drawn.
import { breakLines } from './text-layout.js';
import { Layers, mix } from './layers.js';
import { EMPTY, grow, meets } from './bounds.js';
import { Damage } from './damage.js';

export const FONT_FAMILY = 'MeanwhileSans';
// DejaVu Sans: ascender 1901 and descender 483 of 2048 units, no line gap.
const ASCENT = 1901 / 2048, DESCENT = 483 / 2048;
const MAX_FONT_PIXELS = 512;

const OP = { END: 0, MATRIX: 1, RECT: 2, SHAPE: 3, IMAGE: 4, TEXT: 5 };
const SHAPE = { RECT: 0, ROUNDED_RECT: 1, CIRCLE: 2, ELLIPSE: 3, POLYGON: 4 };

const rgba = (f, i) =>
  `rgba(${Math.round(clamp01(f[i]) * 255)},${Math.round(clamp01(f[i + 1]) * 255)},${Math.round(clamp01(f[i + 2]) * 255)},${clamp01(f[i + 3])})`;
function clamp01(v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// (m ∘ o): o first.
function mul(m, o) {
  return [m[0] * o[0] + m[2] * o[1], m[1] * o[0] + m[3] * o[1], m[0] * o[2] + m[2] * o[3],
    m[1] * o[2] + m[3] * o[3], m[0] * o[4] + m[2] * o[5] + m[4], m[1] * o[4] + m[3] * o[5] + m[5]];
}
const det = (m) => m[0] * m[3] - m[1] * m[2];
// Turns and an even scale, near enough that a stroke drawn in its own coordinates keeps its
// width within half a percent (a character breathing stretches less than that).
const even = (m) => {
  const p = m[0] * m[0] + m[1] * m[1], q = m[2] * m[2] + m[3] * m[3];
  return Math.abs(p - q) <= 1e-2 * (p + q) && Math.abs(m[0] * m[2] + m[1] * m[3]) <= 1e-2 * (p + q);
};
const KEEP_PATHS_PAINTS = 120;  // paths of an item not drawn for this many paints go

// The whole pixels a run's items can colour.
function runBox(run, boxes, W, H) {
  const b = [...EMPTY];
  for (let k = run.first; k <= run.last; k++) {
    const item = boxes[k];
    if (!item) return [0, 0, W, H];
    if (!Number.isFinite(item[0])) continue;  // draws nothing
    grow(b, item[0], item[1]);
    grow(b, item[2], item[3]);
  }
  return [Math.max(0, Math.floor(b[0])), Math.max(0, Math.floor(b[1])), Math.min(W, Math.ceil(b[2])),
    Math.min(H, Math.ceil(b[3]))];
}

export class Painter {
  constructor(canvas, imageBase) {
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.imageBase = imageBase;
    this.images = new Map();  // path → Image (drawn once loaded)
    this.layouts = new Map(); // text key → lines, kept while drawn
    this.frame = 0;
    this.decoder = new TextDecoder();
    this.viewport = { x: 0, y: 0, w: 1, h: 1 };
    this.screen = { w: 1080, h: 1920 };  // the game's screen in the last frame
    this.missing = 0;  // pictures not drawn in this frame because they are still loading
    this.layers = new Layers();
    this.paths = new Map();  // an item's hash but for its matrix → the Path2D of each of its shapes
    this.paints = 0;
    this.layersUsed = 0;     // runs copied from a layer in the last paint
    this.shown = null;       // what the canvas shows: the frame's hash and the canvas size
    this.whole = false;
    this.holding = false;    // the last frame was not painted: it only moved items a little
    this.dirty = false;      // a picture has come (or failed) since the last paint
    this.damage = new Damage();
    this.region = null;      // what the last paint repainted: [x, y, w, h], null for all of it
  }

  // Paints the frame unless the canvas shows it already; true when the picture is whole.
  paint(f, bytes, items, hash) {
    const W = this.canvas.width, H = this.canvas.height;
    const s = this.shown;
    if (!this.dirty && s && s.hash === hash && s.w === W && s.h === H) return this.whole;
    // A picture came, or some were still loading: their items did not change, so all anew.
    if (this.dirty || !this.whole) this.damage.forget();
    this.dirty = false;
    this.holding = false;
    this.whole = this.draw(f, bytes, items, true);
    if (this.holding) return this.whole;  // the canvas still shows the painted frame, near enough
    this.shown = { hash, w: W, h: H };
    return this.whole;
  }

  // The game's screen fitted into the canvas, centred; bars only where the
  // shapes differ (a wide window), never a stray pixel row from rounding.
  fit(screenW, screenH) {
    const W = this.canvas.width, H = this.canvas.height;
    const s = Math.min(W / screenW, H / screenH);
    let w = Math.max(1, Math.round(screenW * s)), h = Math.max(1, Math.round(screenH * s));
    if (Math.abs(W - w) <= 2 && Math.abs(H - h) <= 2) [w, h] = [W, H];
    this.viewport = { x: Math.floor((W - w) / 2), y: Math.floor((H - h) / 2), w, h };
    return this.viewport;
  }

  // Draws the frame whole, or with its still runs from layers; true when the frame is whole:
  // every picture in it has loaded (or failed for good).
  draw(f, bytes, items, useLayers) {
    ++this.frame;
    this.missing = 0;
    const main = this.ctx;
    const W = this.canvas.width, H = this.canvas.height;
    const screenW = f[1], screenH = f[2];
    main.setTransform(1, 0, 0, 1, 0, 0);
    if (!(screenW > 0 && screenH > 0)) {
      main.fillStyle = '#000';
      main.fillRect(0, 0, W, H);
      return false;
    }
    this.screen = { w: screenW, h: screenH };
    const vp = this.fit(screenW, screenH);
    // Screen pixels (y up) onto the canvas (y down).
    const toTarget = [vp.w / screenW, 0, 0, -vp.h / screenH, vp.x, vp.y + vp.h];
    const n = items.length / 3, end = f.length - 1;
    const start = (k) => (k < n ? items[3 * k] : end);
    let frameKey = mix(mix(W, H), 0);
    for (let k = 1; k < 7; k++) frameKey = mix(frameKey, Math.fround(f[k]) * 1e4 | 0);
    const frame = { f, items, start, toTarget, key: frameKey };
    const boxes = this.damage.boxes(frame, (g, i, m) => this.textBox(g, i, m, bytes));
    const match = useLayers ? this.layers.match(items) : null;
    if (match && this.damage.held(frame, match)) {
      this.holding = true;
      return this.whole;
    }
    const runs = match ? this.layers.plan(match, items, end, frameKey, W, H) : new Map();
    this.layersUsed = runs.size;
    const R = match ? this.damage.changed(frame, match, boxes, runs, W, H) : null;
    if (match) this.damage.painted(frame, boxes);
    this.region = R;
    ++this.paints;
    if (R && !(R[2] > 0 && R[3] > 0)) return this.missing === 0;
    // A layer copied where it can differ from what lies under it: its items' box, within the repainted box.
    const copy = (canvas, within) => {
      const x0 = Math.max(within[0], R ? R[0] : 0), y0 = Math.max(within[1], R ? R[1] : 0);
      const x1 = Math.min(within[2], R ? R[0] + R[2] : W), y1 = Math.min(within[3], R ? R[1] + R[3] : H);
      if (x1 > x0 && y1 > y0) main.drawImage(canvas, x0, y0, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0);
    };
    main.save();
    if (R) {
      main.beginPath();
      main.rect(R[0], R[1], R[2], R[3]);
      main.clip();
    }
    const base = runs.get(0);
    if (base) {
      if (base.fresh) this.onto(base, () => this.background(f, vp), f, bytes, items, toTarget, start);
      copy(base.layer.canvas, [0, 0, W, H]);
    } else {
      this.background(f, vp);
    }
    this.clip(vp);
    const box = R && [R[0], R[1], R[0] + R[2], R[1] + R[3]];
    for (let k = base ? base.last + 1 : 0; k < n;) {
      const run = runs.get(k);
      if (run) {
        if (run.fresh) this.onto(run, null, f, bytes, items, toTarget, start);
        main.setTransform(1, 0, 0, 1, 0, 0);
        copy(run.layer.canvas, runBox(run, boxes, W, H));
        k = run.last + 1;
      } else {
        // An item wholly outside the repainted box would colour none of its pixels.
        if (!box || !boxes[k] || meets(boxes[k], box))
          this.drawItem(f, bytes, start(k), start(k + 1), items[3 * k + 2], toTarget);
        ++k;
      }
    }
    main.restore();
    for (const [key, layout] of this.layouts) if (layout.used !== this.frame) this.layouts.delete(key);
    if (this.frame % KEEP_PATHS_PAINTS === 0)
      for (const [key, kept] of this.paths) if (this.frame - kept.used > KEEP_PATHS_PAINTS) this.paths.delete(key);
    return this.missing === 0;
  }

  // The bars around the game's screen and its clear colour.
  background(f, vp) {
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    ctx.fillStyle = rgba(f, 3);
    ctx.fillRect(vp.x, vp.y, vp.w, vp.h);
  }

  clip(vp) {
    this.ctx.beginPath();
    this.ctx.rect(vp.x, vp.y, vp.w, vp.h);
    this.ctx.clip();
  }

  // A run's items drawn into its layer, as they would be onto the canvas.
  onto(run, prelude, f, bytes, items, toTarget, start) {
    const main = this.ctx, missing = this.missing;
    const ctx = (this.ctx = run.layer.ctx);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, run.layer.canvas.width, run.layer.canvas.height);
    if (prelude) prelude();
    ctx.save();
    this.clip(this.viewport);
    for (let k = run.first; k <= run.last; k++) this.drawItem(f, bytes, start(k), start(k + 1), items[3 * k + 2], toTarget);
    ctx.restore();
    this.ctx = main;
    if (this.missing > missing) this.layers.forget(run);
  }

  // One item: the numbers from its matrix op up to the next item's.
  drawItem(f, bytes, from, to, geometry, toTarget) {
    const ctx = this.ctx;
    let kept = this.paths.get(geometry);
    if (!kept) this.paths.set(geometry, (kept = { shapes: [], used: 0 }));
    kept.used = this.frame;
    let m = toTarget, shape = 0;
    for (let i = from; i < to;) {
      const op = f[i];
      if (op === OP.MATRIX) {
        m = mul(toTarget, [f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6]]);
        i += 7;
      } else if (op === OP.RECT) {
        ctx.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
        ctx.fillStyle = rgba(f, i + 3);
        ctx.fillRect(-f[i + 1], -f[i + 2], 2 * f[i + 1], 2 * f[i + 2]);
        i += 7;
      } else if (op === OP.SHAPE) {
        i = this.shape(f, i, m, kept.shapes, shape++);
      } else if (op === OP.IMAGE) {
        this.image(this.text(bytes, f[i + 1], f[i + 2]), f[i + 3], f[i + 4], f[i + 8], m);
        i += 9;
      } else if (op === OP.TEXT) {
        this.drawText(this.text(bytes, f[i + 1], f[i + 2]), f, i, m);
        i += 13;
      } else {
        console.error(`meanwhile: unknown drawing op ${op}`);
        return;
      }
    }
  }

  text(bytes, offset, length) { return this.decoder.decode(bytes.subarray(offset, offset + length)); }

  // A shape's path in its own coordinates (centred, unrotated), or null for one enclosing no area.
  static path(f, i) {
    const kind = f[i + 1], w = f[i + 5], h = f[i + 6], radius = f[i + 7], n = f[i + 17];
    const p = new Path2D();
    const hw = w / 2, hh = h / 2;
    switch (kind) {
      case SHAPE.RECT: p.rect(-hw, -hh, w, h); break;
      case SHAPE.ROUNDED_RECT: {
        const r = Math.max(0, Math.min(radius, Math.abs(hw), Math.abs(hh)));
        const x0 = -Math.abs(hw), y0 = -Math.abs(hh), x1 = Math.abs(hw), y1 = Math.abs(hh);
        p.moveTo(x0 + r, y0);
        p.arcTo(x1, y0, x1, y1, r);
        p.arcTo(x1, y1, x0, y1, r);
        p.arcTo(x0, y1, x0, y0, r);
        p.arcTo(x0, y0, x1, y0, r);
        p.closePath();
        break;
      }
      case SHAPE.CIRCLE: p.arc(0, 0, Math.abs(radius), 0, 2 * Math.PI); break;
      case SHAPE.ELLIPSE: p.ellipse(0, 0, Math.abs(hw), Math.abs(hh), 0, 0, 2 * Math.PI); break;
      case SHAPE.POLYGON: {
        for (let k = 0; k < n; k++) {
          const x = f[i + 18 + 2 * k], y = f[i + 19 + 2 * k];
          if (k === 0) p.moveTo(x, y); else p.lineTo(x, y);
        }
        p.closePath();
        break;
      }
    }
    return p;
  }

  shape(f, i, m, paths, index) {
    const ctx = this.ctx;
    const kind = f[i + 1], cx = f[i + 2], cy = f[i + 3], rot = f[i + 4] * Math.PI / 180;
    const outlineWidth = f[i + 16], n = f[i + 17];
    const next = i + 18 + 2 * n;
    const cs = Math.cos(rot), sn = Math.sin(rot);
    const sm = mul(m, [cs, sn, -sn, cs, cx, cy]);
    if (kind === SHAPE.POLYGON) {
      // A path enclosing no area (a crossed "bow tie" that cancels out) draws nothing, as on desktop.
      let area = 0;
      for (let k = 0; k < n; k++) {
        const j = (k + 1) % n;
        area += f[i + 18 + 2 * k] * f[i + 19 + 2 * j] - f[i + 18 + 2 * j] * f[i + 19 + 2 * k];
      }
      if (Math.abs(area * det(sm)) * 0.5 < 1e-4) return next;
    }
    // Its path and colours: the same for every item with the same hash but for the matrix.
    let kept = paths[index];
    if (!kept) kept = paths[index] = { path: Painter.path(f, i), fill: rgba(f, i + 8), stroke: rgba(f, i + 12) };
    const path = kept.path;
    ctx.setTransform(sm[0], sm[1], sm[2], sm[3], sm[4], sm[5]);
    if (f[i + 11] > 0) {
      ctx.fillStyle = kept.fill;
      ctx.fill(path, 'nonzero');
    }
    if (outlineWidth > 0 && f[i + 15] > 0) {
      // Outline widths scale with the item, never with a stretch of the shape.
      ctx.lineJoin = 'miter';
      ctx.miterLimit = 2.5;
      ctx.strokeStyle = kept.stroke;
      if (even(sm)) {
        ctx.lineWidth = outlineWidth;
        ctx.stroke(path);
      } else {
        const placed = new Path2D();
        placed.addPath(path, { a: sm[0], b: sm[1], c: sm[2], d: sm[3], e: sm[4], f: sm[5] });
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.lineWidth = outlineWidth * Math.sqrt(Math.abs(det(m)));
        ctx.stroke(placed);
      }
    }
    return next;
  }

  image(path, hw, hh, alpha, m) {
    let img = this.images.get(path);
    if (!img) {
      img = new Image();
      img.onload = () => { this.dirty = true; };
      img.onerror = () => {
        img.failed = true;
        this.dirty = true;
        console.warn(`meanwhile: ${path}: cannot load the image`);
      };
      img.src = this.imageBase + path.split('/').map(encodeURIComponent).join('/');
      this.images.set(path, img);
    }
    if (!img.complete || !img.naturalWidth) {
      if (!img.failed) ++this.missing;
      return;
    }
    const ctx = this.ctx;
    // Image rows run downwards.
    const im = mul(m, [1, 0, 0, -1, 0, 0]);
    ctx.setTransform(im[0], im[1], im[2], im[3], im[4], im[5]);
    ctx.globalAlpha = clamp01(alpha);
    ctx.drawImage(img, -hw, -hh, 2 * hw, 2 * hh);
    ctx.globalAlpha = 1;
  }

  // How a text sits in its item: its font size in canvas pixels and its lines; null when nothing shows.
  setText(text, f, i, m) {
    const boxW = f[i + 3], boxH = f[i + 4], fontSize = f[i + 5], align = f[i + 6], wrap = f[i + 7] !== 0;
    const scale = Math.sqrt(Math.abs(det(m)));  // canvas pixels per item unit
    const wanted = fontSize * scale;
    if (wanted < 1 || f[i + 8] <= 0) return null;
    const pixels = Math.min(MAX_FONT_PIXELS, Math.max(1, Math.round(wanted)));
    const unit = fontSize / pixels;  // item units per font pixel
    const ctx = this.ctx;
    ctx.font = `${pixels}px ${FONT_FAMILY}, "DejaVu Sans", sans-serif`;
    const key = `${pixels}|${boxW}|${wrap ? 1 : 0}|${text}`;
    let layout = this.layouts.get(key);
    if (!layout) {
      const measure = (s) => ctx.measureText(s).width * unit;
      layout = { lines: breakLines(text, wrap, boxW, measure) };
      this.layouts.set(key, layout);
    }
    layout.used = this.frame;
    const ascent = Math.round(ASCENT * pixels), height = ascent + Math.round(DESCENT * pixels);
    const skip = height * unit;
    const lines = layout.lines;
    const block = (lines.length - 1) * skip + height * unit;
    const hw = boxW / 2, hh = boxH / 2;
    const row = align <= 2 ? 0 : align <= 5 ? 1 : 2, column = align % 3;
    const top = row === 0 ? hh : row === 1 ? block / 2 : -hh + block;
    const x = (line) => (column === 0 ? -hw : column === 1 ? -line.width / 2 : hw - line.width);
    return { pixels, unit, scale, lines, ascent, skip, block, top, x };
  }

  // The text's lines' box in its item's units, with room for glyphs reaching past their advance.
  textBox(f, i, m, bytes) {
    const set = this.setText(this.text(bytes, f[i + 1], f[i + 2]), f, i, m);
    if (!set) return null;
    let x0 = Infinity, x1 = -Infinity;
    for (const line of set.lines) {
      x0 = Math.min(x0, set.x(line));
      x1 = Math.max(x1, set.x(line) + line.width);
    }
    const pad = set.pixels * set.unit * 0.5;
    return [x0 - pad, set.top - set.block - pad, x1 + pad, set.top + pad];
  }

  drawText(text, f, i, m) {
    const set = this.setText(text, f, i, m);
    if (!set) return;
    const visible = f[i + 8];
    const { unit, scale, lines, ascent, skip, top } = set;
    const ctx = this.ctx;
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    // Upright at one font pixel to one canvas pixel: whole pixels keep glyphs sharp.
    const upright = Math.abs(m[1]) < 1e-4 && Math.abs(m[2]) < 1e-4 && Math.abs(scale * unit - 1) < 1e-3;
    ctx.fillStyle = rgba(f, i + 9);
    for (let k = 0; k < lines.length; k++) {
      const line = lines[k];
      const end = Math.min(line.end, visible);
      if (end <= line.begin) continue;
      const x = set.x(line);
      const baseline = top - k * skip - ascent * unit;
      const s = text.slice(line.begin, end);
      if (upright) {
        const px = m[0] * x + m[2] * baseline + m[4], py = m[1] * x + m[3] * baseline + m[5];
        ctx.setTransform(Math.sign(m[0]) || 1, 0, 0, m[3] < 0 ? 1 : -1, Math.round(px), Math.round(py));
        ctx.fillText(s, 0, 0);
      } else {
        const tm = mul(m, [unit, 0, 0, -unit, x, baseline]);
        ctx.setTransform(tm[0], tm[1], tm[2], tm[3], tm[4], tm[5]);
        ctx.fillText(s, 0, 0);
      }
    }
  }
}
