// Live preview: a page served by `serve --watch` follows the content folder.
// The game was started recording its session (mw_live_start); the server
// bundles the folder again on each change and says so on /live/events, and
// the page hands the new bundle to the game, which reloads and comes back to
// the same moment. A content error (the server's, or the game's own) shows
// over the game, which plays on with the content it had, until a good
// bundle arrives. `status` is what /live/status answered as the page
// loaded; `running` is false when the game could not start on that content,
// and the page then starts again on the next bundle.
import { wasm, bytesAt, stringAt, withString } from './wasm-memory.js';

// What tests and tools see of it: the version the game plays, the reloads, the last error.
const told = { version: 0, reloads: 0, error: null };

function showError(text) {
  told.error = text;
  withString(text, (p, l) => wasm.game.mw_live_show_error(p, l));
}

// The game logs a bundle it refuses (file, line and reason) and shows it over the game itself.
function reload(bytes) {
  const game = wasm.game;
  const ptr = game.mw_alloc(bytes.byteLength);
  if (!ptr) return showError(`live/content.bin: ${bytes.byteLength} bytes do not fit in the game's memory`);
  bytesAt(ptr, bytes.byteLength).set(bytes);
  const problem = game.mw_live_reload(ptr, bytes.byteLength);
  told.error = problem ? stringAt(problem, game.mw_live_problem_length()) : null;
  if (!problem) told.reloads += 1;
}

export function followContent(status, running = true) {
  window.meanwhile.live = told;
  told.version = status.version;
  let latest = status.version, busy = false;
  // One bundle at a time, the newest: changes saved while one loads come in one reload.
  const catchUp = async () => {
    if (busy) return;
    busy = true;
    try {
      while (told.version < latest) {
        const version = latest;
        const response = await fetch('live/content.bin', { cache: 'no-store' });
        if (!response.ok) throw new Error(`live/content.bin: ${response.status} ${response.statusText}`);
        const bytes = new Uint8Array(await response.arrayBuffer());
        told.version = version;
        reload(bytes);
      }
    } catch (e) {
      console.error(`meanwhile: live preview: ${e.message}`);
    } finally {
      busy = false;
    }
  };
  if (running && status.error) showError(status.error);
  const events = new EventSource('live/events');
  events.addEventListener('content', (e) => {
    const { version } = JSON.parse(e.data);
    if (version <= latest) return;
    if (!running) return location.reload();
    latest = version;
    catchUp();
  });
  events.addEventListener('bundle-error', (e) => {
    const { error } = JSON.parse(e.data);
    console.error(`meanwhile: live preview: ${error}`);
    if (running) showError(error);
  });
}
