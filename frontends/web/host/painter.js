// Draws the game's frame (the numbers frontends/web/DrawEncoder writes) with
// the canvas 2D API, the way the desktop draws its draw list: vector shapes
// with soft (anti-aliased) edges and outlines centred on them, image sprites
// stretched over their box, texts in DejaVu Sans laid out whole so that a
// line typing itself out never re-wraps.
import { breakLines } from './text-layout.js';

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

  // True when the frame is whole: every picture in it has loaded (or failed for good).
  draw(f, bytes) {
    ++this.frame;
    this.missing = 0;
    const ctx = this.ctx;
    const screenW = f[1], screenH = f[2];
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    if (!(screenW > 0 && screenH > 0)) return false;
    this.screen = { w: screenW, h: screenH };
    const vp = this.fit(screenW, screenH);
    ctx.save();
    ctx.beginPath();
    ctx.rect(vp.x, vp.y, vp.w, vp.h);
    ctx.clip();
    ctx.fillStyle = rgba(f, 3);
    ctx.fillRect(vp.x, vp.y, vp.w, vp.h);
    // Screen pixels (y up) onto the canvas (y down).
    const toTarget = [vp.w / screenW, 0, 0, -vp.h / screenH, vp.x, vp.y + vp.h];
    let m = toTarget;
    let i = 7;
    while (i < f.length) {
      const op = f[i];
      if (op === OP.END) break;
      if (op === OP.MATRIX) {
        m = mul(toTarget, [f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6]]);
        i += 7;
      } else if (op === OP.RECT) {
        ctx.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
        ctx.fillStyle = rgba(f, i + 3);
        ctx.fillRect(-f[i + 1], -f[i + 2], 2 * f[i + 1], 2 * f[i + 2]);
        i += 7;
      } else if (op === OP.SHAPE) {
        i = this.shape(f, i, m);
      } else if (op === OP.IMAGE) {
        this.image(this.text(bytes, f[i + 1], f[i + 2]), f[i + 3], f[i + 4], f[i + 8], m);
        i += 9;
      } else if (op === OP.TEXT) {
        this.drawText(this.text(bytes, f[i + 1], f[i + 2]), f, i, m);
        i += 13;
      } else {
        console.error(`meanwhile: unknown drawing op ${op}`);
        break;
      }
    }
    ctx.restore();
    for (const [key, layout] of this.layouts) if (layout.used !== this.frame) this.layouts.delete(key);
    return this.missing === 0;
  }

  text(bytes, offset, length) { return this.decoder.decode(bytes.subarray(offset, offset + length)); }

  shape(f, i, m) {
    const ctx = this.ctx;
    const kind = f[i + 1], cx = f[i + 2], cy = f[i + 3], rot = f[i + 4] * Math.PI / 180;
    const w = f[i + 5], h = f[i + 6], radius = f[i + 7];
    const outlineWidth = f[i + 16], n = f[i + 17];
    const cs = Math.cos(rot), sn = Math.sin(rot);
    const sm = mul(m, [cs, sn, -sn, cs, cx, cy]);
    ctx.setTransform(sm[0], sm[1], sm[2], sm[3], sm[4], sm[5]);
    ctx.beginPath();
    const hw = w / 2, hh = h / 2;
    switch (kind) {
      case SHAPE.RECT: ctx.rect(-hw, -hh, w, h); break;
      case SHAPE.ROUNDED_RECT: {
        const r = Math.max(0, Math.min(radius, Math.abs(hw), Math.abs(hh)));
        const x0 = -Math.abs(hw), y0 = -Math.abs(hh), x1 = Math.abs(hw), y1 = Math.abs(hh);
        ctx.moveTo(x0 + r, y0);
        ctx.arcTo(x1, y0, x1, y1, r);
        ctx.arcTo(x1, y1, x0, y1, r);
        ctx.arcTo(x0, y1, x0, y0, r);
        ctx.arcTo(x0, y0, x1, y0, r);
        ctx.closePath();
        break;
      }
      case SHAPE.CIRCLE: ctx.arc(0, 0, Math.abs(radius), 0, 2 * Math.PI); break;
      case SHAPE.ELLIPSE: ctx.ellipse(0, 0, Math.abs(hw), Math.abs(hh), 0, 0, 2 * Math.PI); break;
      case SHAPE.POLYGON: {
        // A path enclosing no area (a crossed "bow tie" that cancels out) draws nothing, as on desktop.
        let area = 0;
        for (let k = 0; k < n; k++) {
          const j = (k + 1) % n;
          area += f[i + 18 + 2 * k] * f[i + 19 + 2 * j] - f[i + 18 + 2 * j] * f[i + 19 + 2 * k];
        }
        if (Math.abs(area * det(sm)) * 0.5 < 1e-4) return i + 18 + 2 * n;
        for (let k = 0; k < n; k++) {
          const x = f[i + 18 + 2 * k], y = f[i + 19 + 2 * k];
          if (k === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
        }
        ctx.closePath();
        break;
      }
    }
    if (f[i + 11] > 0) {
      ctx.fillStyle = rgba(f, i + 8);
      ctx.fill('nonzero');
    }
    if (outlineWidth > 0 && f[i + 15] > 0) {
      // Outline widths scale with the item, never with a stretch of the shape.
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.lineWidth = outlineWidth * Math.sqrt(Math.abs(det(m)));
      ctx.lineJoin = 'miter';
      ctx.miterLimit = 2.5;
      ctx.strokeStyle = rgba(f, i + 12);
      ctx.stroke();
    }
    return i + 18 + 2 * n;
  }

  image(path, hw, hh, alpha, m) {
    let img = this.images.get(path);
    if (!img) {
      img = new Image();
      img.onerror = () => {
        img.failed = true;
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

  drawText(text, f, i, m) {
    const boxW = f[i + 3], boxH = f[i + 4], fontSize = f[i + 5], align = f[i + 6], wrap = f[i + 7] !== 0;
    const visible = f[i + 8];
    const scale = Math.sqrt(Math.abs(det(m)));  // canvas pixels per item unit
    const wanted = fontSize * scale;
    if (wanted < 1 || visible <= 0) return;
    const pixels = Math.min(MAX_FONT_PIXELS, Math.max(1, Math.round(wanted)));
    const unit = fontSize / pixels;  // item units per font pixel
    const ctx = this.ctx;
    ctx.font = `${pixels}px ${FONT_FAMILY}, "DejaVu Sans", sans-serif`;
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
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
    // Upright at one font pixel to one canvas pixel: whole pixels keep glyphs sharp.
    const upright = Math.abs(m[1]) < 1e-4 && Math.abs(m[2]) < 1e-4 && Math.abs(scale * unit - 1) < 1e-3;
    ctx.fillStyle = rgba(f, i + 9);
    for (let k = 0; k < lines.length; k++) {
      const line = lines[k];
      const end = Math.min(line.end, visible);
      if (end <= line.begin) continue;
      const x = column === 0 ? -hw : column === 1 ? -line.width / 2 : hw - line.width;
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
