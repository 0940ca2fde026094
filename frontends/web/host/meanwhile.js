// The page's host for the game's WebAssembly build: loads it, starts the
// frame loop and hands the game the page's touches, mouse and keys.
// window.meanwhile lets tests and tools find scene objects.
import { loadAll } from './loader.js';
import { resize, showProblem, start } from './frame-loop.js';
import { wasm, stringAt, withString } from './wasm-memory.js';
import { listenForSound } from './audio.js';

// What only drawing and play need, imported while the game loads: on a slow
// network the game's download and compile need not wait for these modules.
const playing = Promise.all([import('./painter.js'), import('./pointers.js'), import('./accessibility.js'),
  import('./offline.js')]);
playing.catch(() => {});  // told where it is awaited

const canvas = document.getElementById('game');
const status = document.getElementById('status');

// Served by `serve --watch`, the page follows the content folder (live.js)
// and the game records its session from the start, to come back to the
// moment after each change. A watching server keeps no offline worker, so a
// page the worker answers for is not watched and asks nothing of the network.
const liveStatus = navigator.serviceWorker?.controller ? Promise.resolve(null)
  : fetch('live/status', { cache: 'no-store' }).then((r) => (r.ok ? r.json() : null)).catch(() => null);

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
  const game = wasm.game;
  const rectAnswer = (ptr) => {
    if (!ptr) return null;
    const [x, y, w, h] = new Float32Array(wasm.memory.buffer, ptr, 4);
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
  const loading = loadAll(playing.then(([painting]) => painting.FONT_FAMILY));  // before the page's first layout
  resize();
  const { font, started } = await loading;
  const game = wasm.game;
  // The phone's language unless the player has chosen one.
  withString((navigator.language || 'en').slice(0, 2), (p, l) => game.mw_set_phone_language(p, l));
  const live = await liveStatus;
  const follow = (running) => import('./live.js').then((m) => m.followContent(live, running));
  if (!(live?.watching ? game.mw_live_start(1) : game.mw_start(1))) {
    if (live?.watching) follow(false);
    showProblem('The game cannot start: see the console.');
    throw new Error('the game cannot start');
  }
  started();
  if (live?.watching) await follow(true);
  const [{ Painter }, { Pointers }, { AccessibleLayer }, { registerOffline }] = await playing;
  await font;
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
  registerOffline();
}

// Tests wait for this promise; it fails with the reason the game cannot run.
window.meanwhile = { trace: [] };
listenForSound();
window.meanwhile.ready = main();
window.meanwhile.ready.catch((e) => {
  if (!status.textContent || status.textContent.startsWith('Loading')) showProblem(`The game cannot load: ${e.message}`);
  console.error('meanwhile:', e);
});
