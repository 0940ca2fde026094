// Where a drawn item can touch the canvas: a box in canvas pixels that holds
// every pixel it colours, soft edges and outline corners too. The painter
// repaints only the box around what changed, so a box may be too big, never
// too small.
const OP = { MATRIX: 1, RECT: 2, SHAPE: 3, IMAGE: 4, TEXT: 5 };
const SHAPE = { CIRCLE: 2, POLYGON: 4 };
const EDGE = 2;           // canvas pixels for anti-aliasing and rounding
const MITER_REACH = 1.25; // a corner's reach in stroke widths at the painter's miter limit of 2.5

export const EMPTY = [Infinity, Infinity, -Infinity, -Infinity];

export function grow(box, x, y) {
  if (x < box[0]) box[0] = x;
  if (y < box[1]) box[1] = y;
  if (x > box[2]) box[2] = x;
  if (y > box[3]) box[3] = y;
}

export const meets = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

// The local box [x0, y0, x1, y1] mapped by m, its corners into `box`, `pad` pixels wider each way.
function place(box, m, x0, y0, x1, y1, pad) {
  for (const [x, y] of [[x0, y0], [x1, y0], [x0, y1], [x1, y1]]) {
    const px = m[0] * x + m[2] * y + m[4], py = m[1] * x + m[3] * y + m[5];
    grow(box, px - pad, py - pad);
    grow(box, px + pad, py + pad);
  }
}

// The box of the item whose numbers run from `from` to `to`; toTarget maps the
// game's screen onto the canvas; textBox(f, i, m) gives a text op's local box or null.
export function itemBox(f, from, to, toTarget, textBox) {
  const box = [...EMPTY];
  let m = toTarget;
  for (let i = from; i < to;) {
    const op = f[i];
    if (op === OP.MATRIX) {
      const t = toTarget, a = f[i + 1], b = f[i + 2], c = f[i + 3], d = f[i + 4], e = f[i + 5], g = f[i + 6];
      m = [t[0] * a + t[2] * b, t[1] * a + t[3] * b, t[0] * c + t[2] * d, t[1] * c + t[3] * d,
        t[0] * e + t[2] * g + t[4], t[1] * e + t[3] * g + t[5]];
      i += 7;
    } else if (op === OP.RECT || op === OP.IMAGE) {
      const at = op === OP.RECT ? i + 1 : i + 3;
      place(box, m, -f[at], -f[at + 1], f[at], f[at + 1], EDGE);
      i += op === OP.RECT ? 7 : 9;
    } else if (op === OP.SHAPE) {
      const kind = f[i + 1], rot = f[i + 4] * Math.PI / 180, n = f[i + 17];
      let x0, y0, x1, y1;
      if (kind === SHAPE.CIRCLE) {
        x1 = y1 = Math.abs(f[i + 7]);
        x0 = y0 = -x1;
      } else if (kind === SHAPE.POLYGON) {
        x0 = y0 = Infinity;
        x1 = y1 = -Infinity;
        for (let k = 0; k < n; k++) {
          const x = f[i + 18 + 2 * k], y = f[i + 19 + 2 * k];
          x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
        }
        if (!(n > 0)) x0 = y0 = x1 = y1 = 0;
      } else {
        x1 = Math.abs(f[i + 5]) / 2;
        y1 = Math.abs(f[i + 6]) / 2;
        x0 = -x1;
        y0 = -y1;
      }
      const cs = Math.cos(rot), sn = Math.sin(rot), cx = f[i + 2], cy = f[i + 3];
      const sm = [m[0] * cs + m[2] * sn, m[1] * cs + m[3] * sn, -m[0] * sn + m[2] * cs, -m[1] * sn + m[3] * cs,
        m[0] * cx + m[2] * cy + m[4], m[1] * cx + m[3] * cy + m[5]];
      // The outline's width in canvas pixels, measured the larger of the two ways it may be drawn.
      const scale = Math.max(Math.sqrt(Math.abs(m[0] * m[3] - m[1] * m[2])), Math.hypot(sm[0], sm[1]), Math.hypot(sm[2], sm[3]));
      const stroke = f[i + 16] > 0 && f[i + 15] > 0 ? f[i + 16] * scale * MITER_REACH : 0;
      place(box, sm, x0, y0, x1, y1, EDGE + stroke);
      i += 18 + 2 * n;
    } else if (op === OP.TEXT) {
      const local = textBox(f, i, m);
      if (local) place(box, m, local[0], local[1], local[2], local[3], EDGE);
      i += 13;
    } else {
      return null;  // an op it does not know: the whole canvas
    }
  }
  return box;
}
