// A frame per display refresh: the game steps, its draw list is painted (when
// it changed) and the accessible layer follows it.
import { ProcExit } from './wasi.js';
import { wasm, bytesAt, stringAt } from './wasm-memory.js';

const canvas = document.getElementById('game');
const status = document.getElementById('status');
const safeArea = document.getElementById('safe-area');
// A phone held sideways gets a card asking to turn it (index.html); the game holds still behind it.
const sideways = window.matchMedia('(pointer: coarse) and (orientation: landscape)');

export function showProblem(text) {
  status.classList.remove('loading');
  status.textContent = text;
}

// Past two canvas pixels to a CSS pixel a phone's screen shows no more of the
// game's shapes and text, yet a density-3 canvas costs 2.25 times the pixels
// to fill on every paint.
const MAX_DENSITY = 2;

let told = '';  // what the game was last told, so that an unchanged page costs no call
const safeStyle = getComputedStyle(safeArea);  // live: follows the insets as they change

// The canvas in device pixels (at most MAX_DENSITY a CSS pixel), and the game
// told its shape and the safe area (CSS env() insets).
export function resize() {
  const dpr = Math.min(MAX_DENSITY, window.devicePixelRatio || 1);
  const w = Math.max(1, Math.round(canvas.clientWidth * dpr)), h = Math.max(1, Math.round(canvas.clientHeight * dpr));
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  if (!wasm.game) return;
  const px = (v) => (parseFloat(v) || 0) * dpr;
  const shape = [w, h, px(safeStyle.paddingTop), px(safeStyle.paddingBottom), px(safeStyle.paddingLeft),
    px(safeStyle.paddingRight)];
  const key = shape.join(',');
  if (key === told) return;
  told = key;
  wasm.game.mw_set_window(...shape);
}

// Everything but the card is out of reach while the phone is sideways (screen readers too).
function holdStill(held, pointers) {
  for (const e of document.body.children) if (e.id !== 'turn' && e.tagName !== 'SCRIPT') e.inert = held;
  if (held) pointers.releaseAll();
  pointers.held = held;
}

// The last frame's draw list: its numbers, its strings and its items' table (views into the game's memory).
function drawing(game) {
  return [new Float32Array(wasm.memory.buffer, game.mw_draw_numbers(), game.mw_draw_number_count()),
    bytesAt(game.mw_draw_bytes(), game.mw_draw_byte_count()),
    new Uint32Array(wasm.memory.buffer, game.mw_draw_items(), 3 * game.mw_draw_item_count())];
}

export function start(painter, accessible, pointers) {
  const game = wasm.game;
  // For tests and tools: the shown frame drawn again whole, no layer copied; how many runs the last paint copied.
  window.meanwhile.repaintWhole = () => painter.draw(...drawing(game), false);
  window.meanwhile.layersUsed = () => painter.layersUsed;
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
      // The canvas shows from the first frame drawn whole (its pictures loaded), never a blank or half one.
      if (painter.paint(...drawing(game), game.mw_draw_hash()) && !canvas.classList.contains('drawn')) {
        canvas.classList.add('drawn');
        status.classList.remove('loading');
        status.textContent = '';
        window.meanwhile.firstFrame = frames + 1;
      }
      const snapshot = stringAt(game.mw_accessibility_snapshot(), game.mw_result_length());
      // Screen readers speak the page in the language it shows. It changes
      // only with what is offered (the panel's own row says it), so a frame
      // that offers the same asks nothing.
      if (accessible.changed(snapshot)) {
        const lang = stringAt(game.mw_language(), game.mw_result_length());
        if (document.documentElement.lang !== lang) document.documentElement.lang = lang;
      }
      accessible.sync(snapshot);
      window.meanwhile.frames = ++frames;
      window.meanwhile.paints = painter.paints;
    } catch (e) {
      showProblem(e instanceof ProcExit ? e.message : 'The game stopped: see the console.');
      console.error('meanwhile:', e);
      return;
    }
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}
