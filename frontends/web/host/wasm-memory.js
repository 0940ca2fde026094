// The game's instance and its memory, shared by the page's modules, and the
// ways to pass bytes and strings across.
const encoder = new TextEncoder(), decoder = new TextDecoder();

export const wasm = { game: null, memory: null };

export const bytesAt = (ptr, len) => new Uint8Array(wasm.memory.buffer, ptr, len);
export const stringAt = (ptr, len) => decoder.decode(bytesAt(ptr, len));
export const encode = (s) => encoder.encode(s);

// A string into the game's memory for one call.
export function withString(s, fn) {
  const b = encoder.encode(s);
  const ptr = wasm.game.mw_alloc(b.length);
  bytesAt(ptr, b.length).set(b);
  try { return fn(ptr, b.length); } finally { wasm.game.mw_free(ptr); }
}
