// The browser's and the peers' rows of the benchmark table, each figure
// beside its peer's and its budget. scripts/bench.sh runs it after mw_bench:
//   node bench/web/table.mjs [--web DIR] [--phaser DIR] [--love FILE] [--bench FILE] [--runs 5] [--json FILE]
// --web: the built page (frame interval, first frame, bytes); --phaser: the Phaser peer's page
// (first frame, bytes); --love: bench/peers/love/run.mjs's JSON line; --bench: mw_bench's
// --benchmark_out JSON (our particle and cold start figures beside LÖVE's). Any left out is not measured.
import fs from 'node:fs';
import * as bytes from './bytes.mjs';
import * as firstFrame from './first-frame.mjs';
import * as frameInterval from './frame-interval.mjs';
import { fail, ms } from './phone.mjs';

const USAGE = 'usage: node bench/web/table.mjs [--web DIR] [--phaser DIR] [--love FILE] [--bench FILE] [--runs N] [--json FILE]';
const o = { web: '', phaser: '', love: '', bench: '', runs: '5', json: '' };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const name = argv[i].replace(/^--/, '');
  if (!argv[i].startsWith('--') || !(name in o) || i + 1 >= argv.length) fail(USAGE);
  o[name] = argv[i + 1];
}
const runs = Number(o.runs);
if (!Number.isInteger(runs) || runs < 1) fail(`table: --runs takes a whole number, not '${o.runs}'`);

const rows = [], results = {};
const note = (what, e) => console.error(`table: ${what}: ${e.message}`);

// Our figures from mw_bench's JSON, by benchmark name (before its "/iterations:N") and counter.
function ours(name, counter) {
  if (!o.bench) return undefined;
  let doc;
  try { doc = JSON.parse(fs.readFileSync(o.bench, 'utf8')); } catch (e) { note(o.bench, e); return undefined; }
  const b = (doc.benchmarks || []).find((x) => (x.run_name || x.name).replace(/\/iterations:\d+$/, '') === name);
  return b ? b[counter] : undefined;
}

if (o.web) {
  try {
    results.frameInterval = await frameInterval.measure(o.web, { throttle: 4, level: 8, still: 3 });
    rows.push(...frameInterval.rows(results.frameInterval));
  } catch (e) { note('frame interval', e); }
}
// Our page's loads and Phaser's take turns.
const pages = [...(o.web ? [{ dir: o.web, peer: false }] : []), ...(o.phaser ? [{ dir: o.phaser, peer: true }] : [])];
if (pages.length) {
  try {
    const r = await firstFrame.measureSide(pages, { runs });
    if (o.web) results.firstFrame = r[0];
    if (o.phaser) results.phaserFirstFrame = r[r.length - 1];
  } catch (e) { note('first frame', e); }
}
if (o.phaser) {
  try { results.phaserBytes = await bytes.measure(o.phaser, { peer: true }); } catch (e) { note('Phaser bytes', e); }
}
if (o.web) {
  if (results.firstFrame) {
    rows.push(...firstFrame.rows(results.firstFrame, { peer: results.phaserFirstFrame, peerName: 'Phaser' }));
  }
  try {
    results.bytes = await bytes.measure(o.web);
    rows.push(...bytes.rows(results.bytes, { peer: results.phaserBytes, peerName: 'Phaser' }));
  } catch (e) { note('bytes', e); }
}
// A peer measured without our page beside it still gets its rows.
if (o.phaser && !o.web) {
  if (results.phaserFirstFrame) rows.push(...firstFrame.rows(results.phaserFirstFrame, { name: 'the Phaser peer' }));
  if (results.phaserBytes) rows.push(...bytes.rows(results.phaserBytes, { name: 'the Phaser peer' }));
}
if (o.love) {
  try {
    const love = JSON.parse(fs.readFileSync(o.love, 'utf8').split('\n').find((l) => l.startsWith('{')));
    results.love = love;
    const frame = ours('Particles/10000', 'live_median_ms'), emit = ours('Particles/10000', 'emit_ms');
    const start = ours('ColdStart', 'median_ms');
    const vs = (a, b) => (a === undefined ? '' : `; ours ${ms(a)}, ${(a / b).toFixed(2)}x LÖVE's`);
    rows.push(
      `| Peer: ${love.version.replace(/ \(.*\)/, '').replace(/^LOVE/, 'LÖVE')}, 10,000 reward particles, one frame (update and draw calls), median | ` +
        `${ms(love.live_median_ms)}${vs(frame, love.live_median_ms)} (Emit ${ms(love.emit_ms)}` +
        `${emit === undefined ? '' : `, ours ${ms(emit)}`}; present ${ms(love.present_median_ms)} on ${love.renderer}) | — | — |`,
      `| Peer: LÖVE start-up, process start to its first frame presented (a window under Xvfb), median of ` +
        `${love.startup_ms.length} | ${ms(love.startup_median_ms)}` +
        `${start === undefined ? '' : ` (ours, headless, to the end of the first frame with the whole story: ${ms(start)}, ` +
          `${(start / love.startup_median_ms).toFixed(2)}x)`} | — | — |`);
  } catch (e) { note(o.love, e); }
}

console.log(rows.join('\n'));
if (o.json) fs.writeFileSync(o.json, `${JSON.stringify(results)}\n`);
