// The page's host for the game's WebAssembly build: loads the font, the
// content and the game, runs a frame per display refresh, draws it, and
// hands the game the page's touches, mouse, keys, localStorage, vibration
// and console. window.meanwhile lets tests and tools find scene objects.
import { FONT_FAMILY, Painter } from './painter.js';
import { ProcExit, wasiImports, withFallbacks } from './wasi.js';
import { Pointers } from './pointers.js';
import { AccessibleLayer } from './accessibility.js';

const canvas = document.getElementById('game');
const status = document.getElementById('status');
const safeArea = document.getElementById('safe-area');
// A phone held sideways gets a card asking to turn it (index.html); the game holds still behind it.
const sideways = window.matchMedia('(pointer: coarse) and (orientation: landscape)');
const encoder = new TextEncoder(), decoder = new TextDecoder();
const STORAGE_REFUSED = -2, STORAGE_MISSING = -1;

// Haptic patterns in milliseconds of vibration and pause, per haptic type.
const PATTERNS = {
  Selection: [8], LightImpact: [12], MediumImpact: [22], HeavyImpact: [40], RigidImpact: [10], SoftImpact: [18],
  Success: [18, 70, 28], Warning: [30, 80, 30], Failure: [40, 60, 40, 60, 60],
};

let game = null;  // the instance's exports
let memory = null;

const TRACE_KEPT = 1000;

function consoleWrite(level, text) {
  if (level === 4) {
    // What the game did (lines, options, loads): kept for tests and tools, not printed.
    const trace = window.meanwhile.trace;
    trace.push(JSON.parse(text));
    if (trace.length > TRACE_KEPT) trace.splice(0, trace.length - TRACE_KEPT);
  } else if (level === 3) console.info(`analytics ${text}`);
  else if (level === 2) console.error(`meanwhile: ${text}`);
  else if (level === 1) console.warn(`meanwhile: ${text}`);
  else console.info(`meanwhile: ${text}`);
}

const bytesAt = (ptr, len) => new Uint8Array(memory.buffer, ptr, len);
const stringAt = (ptr, len) => decoder.decode(bytesAt(ptr, len));

// A string into the game's memory for one call.
function withString(s, fn) {
  const b = encoder.encode(s);
  const ptr = game.mw_alloc(b.length);
  bytesAt(ptr, b.length).set(b);
  try { return fn(ptr, b.length); } finally { game.mw_free(ptr); }
}

function storage() {
  try { return window.localStorage; } catch { return null; }  // refused (privacy settings, sandboxed frames)
}

function hostImports() {
  let pendingValue = null;
  return {
    console_write: (level, ptr, len) => consoleWrite(level, stringAt(ptr, len)),
    vibrate: (ptr, len) => {
      const pattern = PATTERNS[stringAt(ptr, len)];
      if (pattern && navigator.vibrate) navigator.vibrate(pattern);
    },
    vibrate_transient: (intensity) => {
      if (navigator.vibrate) navigator.vibrate([Math.round(6 + 30 * intensity)]);
    },
    storage_get: (ptr, len) => {
      const store = storage();
      if (!store) return STORAGE_REFUSED;
      let value;
      try { value = store.getItem(stringAt(ptr, len)); } catch { return STORAGE_REFUSED; }
      if (value === null) return STORAGE_MISSING;
      pendingValue = encoder.encode(value);
      return pendingValue.length;
    },
    storage_take: (ptr, len) => {
      bytesAt(ptr, len).set(pendingValue.subarray(0, len));
      pendingValue = null;
    },
    storage_set: (kp, kl, vp, vl) => {
      const store = storage();
      if (!store) return 0;
      try {
        store.setItem(stringAt(kp, kl), stringAt(vp, vl));
        return 1;
      } catch {
        return 0;  // full, or refused
      }
    },
  };
}

async function loadFont() {
  try {
    const face = new FontFace(FONT_FAMILY, 'url(DejaVuSans.ttf)');
    await face.load();
    document.fonts.add(face);
  } catch (e) {
    console.error(`meanwhile: DejaVuSans.ttf: cannot load the font (${e}); texts use the browser's sans-serif`);
  }
}

async function loadGame() {
  const response = await fetch('meanwhile.wasm');
  if (!response.ok) throw new Error(`meanwhile.wasm: ${response.status} ${response.statusText}`);
  const module = await WebAssembly.compile(await response.arrayBuffer());
  const imports = withFallbacks(module, {
    wasi_snapshot_preview1: wasiImports(() => memory, consoleWrite),
    mw: hostImports(),
  }, consoleWrite);
  const instance = await WebAssembly.instantiate(module, imports);
  game = instance.exports;
  memory = game.memory;
  game._initialize();  // static constructors: the game's types register here
}

async function loadContent() {
  const response = await fetch('content.json');
  if (!response.ok) throw new Error(`content.json: ${response.status} ${response.statusText}`);
  const bundle = await response.json();
  for (const [path, text] of Object.entries(bundle.files))
    withString(path, (pp, pl) => withString(text, (tp, tl) => game.mw_add_file(pp, pl, tp, tl)));
  for (const path of bundle.images || []) withString(path, (pp, pl) => game.mw_add_present(pp, pl));
}

function showProblem(text) {
  status.classList.remove('loading');
  status.textContent = text;
}

// The canvas in device pixels, and the game told its shape and the safe area (CSS env() insets).
function resize() {
  const dpr = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(canvas.clientWidth * dpr)), h = Math.max(1, Math.round(canvas.clientHeight * dpr));
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  if (!game) return;
  const css = getComputedStyle(safeArea);
  const px = (v) => (parseFloat(v) || 0) * dpr;
  game.mw_set_window(w, h, px(css.paddingTop), px(css.paddingBottom), px(css.paddingLeft), px(css.paddingRight));
}

// Everything but the card is out of reach while the phone is sideways (screen readers too).
function holdStill(held, pointers) {
  for (const e of document.body.children) if (e.id !== 'turn' && e.tagName !== 'SCRIPT') e.inert = held;
  if (held) pointers.releaseAll();
  pointers.held = held;
}

function start(painter, accessible, pointers) {
  let last = null;
  let frames = 0;
  const step = (now) => {
    if (sideways.matches !== pointers.held) holdStill(sideways.matches, pointers);
    if (pointers.held) {
      // No story time passes behind the card, and none is owed when it goes.
      last = null;
      requestAnimationFrame(step);
      return;
    }
    const seconds = last === null ? 1 / 60 : Math.max(0, (now - last) / 1000);  // the game caps long stalls
    last = now;
    try {
      resize();
      game.mw_frame(seconds);
      const f = new Float32Array(memory.buffer, game.mw_draw_numbers(), game.mw_draw_number_count());
      const b = bytesAt(game.mw_draw_bytes(), game.mw_draw_byte_count());
      // The canvas shows from the first frame drawn whole (its pictures loaded), never a blank or half one.
      if (painter.draw(f, b) && !canvas.classList.contains('drawn')) {
        canvas.classList.add('drawn');
        status.classList.remove('loading');
        status.textContent = '';
        window.meanwhile.firstFrame = frames + 1;
      }
      const snapshot = game.mw_accessibility_snapshot();
      accessible.sync(stringAt(snapshot, game.mw_result_length()));
      window.meanwhile.frames = ++frames;
    } catch (e) {
      showProblem(e instanceof ProcExit ? e.message : 'The game stopped: see the console.');
      console.error('meanwhile:', e);
      return;
    }
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}

// Canvas pixels → the game's screen pixels (y up); null outside the game's area.
function toScreen(painter, clientX, clientY, clampInside) {
  const rect = canvas.getBoundingClientRect();
  const dpr = canvas.width / Math.max(1, rect.width);
  const vp = painter.viewport, screen = painter.screen;
  const u = ((clientX - rect.left) * dpr - vp.x) / vp.w, v = ((clientY - rect.top) * dpr - vp.y) / vp.h;
  const inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
  if (!inside && !clampInside) return null;
  const c = (t) => Math.min(1, Math.max(0, t));
  return { x: c(u) * screen.w, y: (1 - c(v)) * screen.h, inside };
}

// Screen pixels (y up) → page CSS pixels (y down), for tests and tools.
function toPage(painter, x, y) {
  const rect = canvas.getBoundingClientRect();
  const dpr = canvas.width / Math.max(1, rect.width);
  const vp = painter.viewport, screen = painter.screen;
  return { x: rect.left + (vp.x + (x / screen.w) * vp.w) / dpr, y: rect.top + (vp.y + (1 - y / screen.h) * vp.h) / dpr };
}

function api(painter) {
  const rectAnswer = (ptr) => {
    if (!ptr) return null;
    const [x, y, w, h] = new Float32Array(memory.buffer, ptr, 4);
    const a = toPage(painter, x, y + h), b = toPage(painter, x + w, y);
    return { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
  };
  return {
    frames: 0,
    // The named active object's rectangle on the page (CSS pixels), or null.
    objectRect: (name) => rectAnswer(withString(name, (p, l) => game.mw_object_rect(p, l))),
    // The rectangle of the first active text saying exactly `text` (a caption, a line), or null.
    textRect: (text) => rectAnswer(withString(text, (p, l) => game.mw_text_rect(p, l))),
    // Active scene objects a tap can reach (with a 2D collider), with their page rectangles.
    tappableObjects() {
      const ptr = game.mw_tappable_objects();
      if (!ptr) return [];
      return JSON.parse(stringAt(ptr, game.mw_result_length())).map((o) => {
        const a = toPage(painter, o.x, o.y + o.h), b = toPage(painter, o.x + o.w, o.y);
        return { name: o.name, x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
      });
    },
    // How much of that text shows as it types itself out, or null.
    textShown(text) {
      const ptr = withString(text, (p, l) => game.mw_text_shown(p, l));
      return ptr ? stringAt(ptr, game.mw_result_length()) : null;
    },
    // The shown text of the named object (or of its first child with a text), or null.
    objectText(name) {
      const ptr = withString(name, (p, l) => game.mw_object_text(p, l));
      return ptr ? stringAt(ptr, game.mw_result_length()) : null;
    },
  };
}

async function main() {
  resize();
  await Promise.all([loadFont(), loadGame()]);
  await loadContent();
  if (!game.mw_start(1)) {
    showProblem('The game cannot start: see the console.');
    throw new Error('the game cannot start');
  }
  const painter = new Painter(canvas, 'content/');
  Object.assign(window.meanwhile, api(painter));
  const pointers = new Pointers(canvas, game, (x, y, clamp) => toScreen(painter, x, y, clamp));
  pointers.listen();
  // Reference layout rectangles (the screen taken as 1080 × 1920 each way, top left) onto the page.
  const accessible = new AccessibleLayer(game, pointers, (r) => {
    const sx = painter.screen.w / 1080, sy = painter.screen.h / 1920;
    const a = toPage(painter, r.x * sx, painter.screen.h - r.y * sy);
    const b = toPage(painter, (r.x + r.w) * sx, painter.screen.h - (r.y + r.h) * sy);
    return { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
  });
  canvas.focus({ preventScroll: true });
  start(painter, accessible, pointers);
}

// Tests wait for this promise; it fails with the reason the game cannot run.
window.meanwhile = { trace: [] };
window.meanwhile.ready = main();
window.meanwhile.ready.catch((e) => {
  if (!status.textContent || status.textContent.startsWith('Loading')) showProblem(`The game cannot load: ${e.message}`);
  console.error('meanwhile:', e);
});
