// The game's sound in the page, through the Web Audio API. Browsers let a
// page make sound only after the player has touched it, so the audio starts
// on the first tap, key or click: effects asked for before then are dropped,
// the music is remembered and starts then. Hidden, the page is silent.
// window.meanwhile.audio tells tests what the page's audio is doing.
import { wasm } from './wasm-memory.js';

const RATE = 22050;  // the game's samples; the context resamples them to its own rate
const RAMP = 0.03;  // s, the time constant of every volume change: quick, yet no click
const GESTURES = ['pointerdown', 'pointerup', 'touchend', 'keydown', 'click'];

let ctx = null;
let effectsGain = null, musicGain = null, master = null;
const sounds = new Map();  // id → {samples: Float32Array until the context makes it a buffer, buffer}
const volumes = { effects: 1, music: 1 };
let wanted = null;  // {id, loop}: the music the game asked for, playing or not
let playing = null;  // {id, source, gain}
let gamePaused = false;
let hidden = document.visibilityState === 'hidden';
const played = [];  // what was heard, for tests: {kind: 'effect' | 'music', id}
const PLAYED_KEPT = 200;

function heard(kind, id) {
  played.push({ kind, id });
  if (played.length > PLAYED_KEPT) played.splice(0, played.length - PLAYED_KEPT);
}

// The game's memory may move as it grows: the view is taken during the call, and copied.
function keep(id, ptr, len) {
  if (len > 0 && !sounds.has(id)) sounds.set(id, { samples: new Float32Array(wasm.memory.buffer, ptr, len).slice() });
}

function bufferOf(id) {
  const sound = sounds.get(id);
  if (!sound || !ctx) return null;
  if (!sound.buffer) {
    sound.buffer = ctx.createBuffer(1, sound.samples.length, RATE);
    sound.buffer.copyToChannel(sound.samples, 0);
    sound.samples = null;
  }
  return sound.buffer;
}

const silent = () => hidden || gamePaused;

const ramp = (param, value) => param.setTargetAtTime(value, ctx.currentTime, RAMP);

// The music the game wants, faded in; the one before faded out.
function startMusic() {
  if (!ctx || (playing && wanted && playing.id === wanted.id)) return;
  if (playing) {
    const old = playing;
    ramp(old.gain.gain, 0);
    old.source.stop(ctx.currentTime + 8 * RAMP);
    playing = null;
  }
  const buffer = wanted && bufferOf(wanted.id);
  if (!buffer) return;
  const source = ctx.createBufferSource();
  source.buffer = buffer;
  source.loop = wanted.loop;
  const gain = ctx.createGain();
  gain.gain.value = 0;
  source.connect(gain).connect(musicGain);
  ramp(gain.gain, 1);
  source.start();
  const mine = { id: wanted.id, source, gain };
  source.onended = () => {
    if (playing === mine) playing = null;
  };
  playing = mine;
  heard('music', wanted.id);
}

// Fades out before the context stops, and in again after it starts, so neither clicks.
function follow() {
  if (!ctx) return;
  if (silent()) {
    ramp(master.gain, 0);
    setTimeout(() => { if (silent() && ctx.state === 'running') ctx.suspend().catch(() => {}); }, 8 * RAMP * 1000);
  } else {
    if (ctx.state !== 'running') ctx.resume().catch(() => {});
    ramp(master.gain, 1);
  }
}

function unlock() {
  if (!ctx) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return stopListening();  // no Web Audio: the game plays silent
    ctx = new Context();
    master = ctx.createGain();
    master.connect(ctx.destination);
    effectsGain = ctx.createGain();
    effectsGain.gain.value = volumes.effects;
    effectsGain.connect(master);
    musicGain = ctx.createGain();
    musicGain.gain.value = volumes.music;
    musicGain.connect(master);
    master.gain.value = silent() ? 0 : 1;
    startMusic();
  }
  if (silent()) return;
  // Within the gesture, where the browser allows it; some need more than one.
  ctx.resume().then(() => { if (ctx.state === 'running') stopListening(); }).catch(() => {});
}

function stopListening() {
  for (const type of GESTURES) window.removeEventListener(type, unlock, true);
}

// The page's side of the game's sound imports (HostImports.h).
export function audioImports() {
  return {
    audio_effect: (id, ptr, len) => {
      keep(id, ptr, len);
      if (!ctx || ctx.state !== 'running' || silent()) return;
      const buffer = bufferOf(id);
      if (!buffer) return;
      const source = ctx.createBufferSource();
      source.buffer = buffer;
      source.connect(effectsGain);
      source.start();
      heard('effect', id);
    },
    audio_music: (id, ptr, len, loop) => {
      keep(id, ptr, len);
      wanted = id ? { id, loop: loop !== 0 } : null;
      startMusic();
    },
    audio_volumes: (effects, music) => {
      volumes.effects = effects;
      volumes.music = music;
      if (!ctx) return;
      ramp(effectsGain.gain, effects);
      ramp(musicGain.gain, music);
    },
    audio_paused: (paused) => {
      gamePaused = paused !== 0;
      follow();
    },
  };
}

// Listens for the player's first gesture and for the page hiding and showing.
export function listenForSound() {
  for (const type of GESTURES) window.addEventListener(type, unlock, { capture: true, passive: true });
  document.addEventListener('visibilitychange', () => {
    hidden = document.visibilityState === 'hidden';
    follow();
  });
  window.meanwhile.audio = {
    // 'none' before the first gesture, else the context's: 'running', 'suspended' or 'closed'.
    state: () => (ctx ? ctx.state : 'none'),
    played,
    volumes: () => ({ ...volumes }),
    // Where the gains are now, on their way to the volumes (null before the first gesture).
    gains: () => (ctx ? { effects: effectsGain.gain.value, music: musicGain.gain.value } : null),
    music: () => (wanted ? wanted.id : 0),
  };
}
