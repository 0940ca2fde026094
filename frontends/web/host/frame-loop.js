// A frame per display refresh: the game steps, its draw list is painted and
// the accessible layer follows it.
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

// The canvas in device pixels, and the game told its shape and the safe area (CSS env() insets).
export function resize() {
  const dpr = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(canvas.clientWidth * dpr)), h = Math.max(1, Math.round(canvas.clientHeight * dpr));
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  if (!wasm.game) return;
  const css = getComputedStyle(safeArea);
  const px = (v) => (parseFloat(v) || 0) * dpr;
  wasm.game.mw_set_window(w, h, px(css.paddingTop), px(css.paddingBottom), px(css.paddingLeft), px(css.paddingRight));
}

// Everything but the card is out of reach while the phone is sideways (screen readers too).
function holdStill(held, pointers) {
  for (const e of document.body.children) if (e.id !== 'turn' && e.tagName !== 'SCRIPT') e.inert = held;
  if (held) pointers.releaseAll();
  pointers.held = held;
}

export function start(painter, accessible, pointers) {
  const game = wasm.game;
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
      const f = new Float32Array(wasm.memory.buffer, game.mw_draw_numbers(), game.mw_draw_number_count());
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
