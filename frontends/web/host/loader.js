// Loads the font, the game's WebAssembly and the content, and gives the game
// the page's localStorage, vibration and console.
import { FONT_FAMILY } from './painter.js';
import { wasiImports, withFallbacks } from './wasi.js';
import { assetUrl } from './assets.js';
import { wasm, bytesAt, stringAt, encode, withString } from './wasm-memory.js';

const STORAGE_REFUSED = -2, STORAGE_MISSING = -1;
const TRACE_KEPT = 1000;

// Haptic patterns in milliseconds of vibration and pause, per haptic type.
const PATTERNS = {
  Selection: [8], LightImpact: [12], MediumImpact: [22], HeavyImpact: [40], RigidImpact: [10], SoftImpact: [18],
  Success: [18, 70, 28], Warning: [30, 80, 30], Failure: [40, 60, 40, 60, 60],
};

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
      pendingValue = encode(value);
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
    const face = new FontFace(FONT_FAMILY, `url(${assetUrl('DejaVuSans.woff2')})`);
    await face.load();
    document.fonts.add(face);
  } catch (e) {
    console.error(`meanwhile: DejaVuSans.ttf: cannot load the font (${e}); texts use the browser's sans-serif`);
  }
}

async function loadGame() {
  const response = await fetch(assetUrl('meanwhile.wasm'));
  if (!response.ok) throw new Error(`meanwhile.wasm: ${response.status} ${response.statusText}`);
  const module = await WebAssembly.compile(await response.arrayBuffer());
  const imports = withFallbacks(module, {
    wasi_snapshot_preview1: wasiImports(() => wasm.memory, consoleWrite),
    mw: hostImports(),
  }, consoleWrite);
  const instance = await WebAssembly.instantiate(module, imports);
  wasm.game = instance.exports;
  wasm.memory = wasm.game.memory;
  wasm.game._initialize();  // static constructors: the game's types register here
}

async function loadContent() {
  const response = await fetch(assetUrl('content.json'));
  if (!response.ok) throw new Error(`content.json: ${response.status} ${response.statusText}`);
  const bundle = await response.json();
  const game = wasm.game;
  for (const [path, text] of Object.entries(bundle.files))
    withString(path, (pp, pl) => withString(text, (tp, tl) => game.mw_add_file(pp, pl, tp, tl)));
  for (const path of bundle.images || []) withString(path, (pp, pl) => game.mw_add_present(pp, pl));
}

// The font, the game and its content, ready for mw_start.
export async function loadAll() {
  await Promise.all([loadFont(), loadGame()]);
  await loadContent();
}
