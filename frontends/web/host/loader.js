// Loads the font, the game's WebAssembly and the content, all three at once,
// and gives the game the page's localStorage, vibration, sound and console.
import { part } from './progress.js';
import { wasiImports, withFallbacks } from './wasi.js';
import { assetUrl } from './assets.js';
import { wasm, bytesAt, stringAt, encode } from './wasm-memory.js';
import { audioImports } from './audio.js';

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

async function loadFont(family, done) {
  try {
    const face = new FontFace(await family, `url(${assetUrl('DejaVuSans.woff2')})`);
    await face.load();
    document.fonts.add(face);
  } catch (e) {
    console.error(`meanwhile: DejaVuSans.woff2: cannot load the font (${e}); texts use the browser's sans-serif`);
  }
  done();
}

async function download(name) {
  const response = await fetch(assetUrl(name));
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return response;
}

async function compileGame(done) {
  const response = await download('meanwhile.wasm');
  // Compiled while it downloads where the server says what it is; browsers refuse to otherwise.
  const type = (response.headers.get('content-type') || '').split(';')[0].trim();
  const module = type === 'application/wasm' && WebAssembly.compileStreaming
    ? await WebAssembly.compileStreaming(response)
    : await WebAssembly.compile(await response.arrayBuffer());
  done();
  return module;
}

async function loadContent(done) {
  const bytes = await (await download('content.bin')).arrayBuffer();
  done();
  return bytes;
}

async function instantiate(module) {
  const imports = withFallbacks(module, {
    wasi_snapshot_preview1: wasiImports(() => wasm.memory, consoleWrite),
    mw: { ...hostImports(), ...audioImports() },
  }, consoleWrite);
  const instance = await WebAssembly.instantiate(module, imports);
  wasm.game = instance.exports;
  wasm.memory = wasm.game.memory;
  wasm.game._initialize();  // static constructors: the game's types register here
}

// The bundle's bytes into the game's memory, once; the game keeps them and reads its files out of them.
function addContent(bytes) {
  const game = wasm.game;
  const ptr = game.mw_alloc(bytes.byteLength);
  if (!ptr) throw new Error(`content.bin: ${bytes.byteLength} bytes do not fit in the game's memory`);
  bytesAt(ptr, bytes.byteLength).set(new Uint8Array(bytes));
  const problem = game.mw_add_bundle(ptr, bytes.byteLength);
  if (problem) throw new Error(stringAt(problem, game.mw_result_length()));
}

// The game and its content, ready for mw_start, with the font still on its
// way perhaps: the game starts without it and needs it only to draw. `font`
// settles once texts can be drawn in `family` (a promise of the painter's
// name for it; index.html's preload has the font downloading meanwhile);
// `started` marks the start done.
export async function loadAll(family) {
  const started = part(2);
  const font = loadFont(family, part(1));
  const [, bytes] = await Promise.all([
    compileGame(part(4)).then(instantiate),
    loadContent(part(2)),
  ]);
  addContent(bytes);
  return { font, started };
}
