// The LÖVE peer measured: its particle burst (main.lua) and its start-up, the
// time from spawning `love` to its first frame presented (it says "first
// frame" on its output), the median of N starts. Run under an X server
// (scripts/bench.sh uses xvfb-run):
//   node bench/peers/love/run.mjs [--quantity 10000] [--starts 10]
// Prints one JSON line.
import { spawn, spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const LOVE = process.env.MW_LOVE || 'love';
const opts = { quantity: 10000, starts: 10 };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const name = argv[i].replace(/^--/, '');
  if (!(name in opts) || !/^[0-9]+$/.test(argv[i + 1] || '')) {
    console.error('usage: node bench/peers/love/run.mjs [--quantity N] [--starts N]');
    process.exit(2);
  }
  opts[name] = Number(argv[i + 1]);
}

function particles() {
  const r = spawnSync(LOVE, [here, 'particles', String(opts.quantity)], { encoding: 'utf8', timeout: 300000 });
  if (r.error) throw new Error(`${LOVE}: ${r.error.message}`);
  const line = r.stdout.split('\n').find((l) => l.startsWith('{'));
  if (r.status !== 0 || !line) throw new Error(`${LOVE} particles: status ${r.status}: ${r.stderr.trim()}`);
  return JSON.parse(line);
}

function start() {
  return new Promise((resolve, reject) => {
    const t0 = process.hrtime.bigint();
    const child = spawn(LOVE, [here, 'startup'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '', at = null;
    child.stdout.on('data', (d) => {
      out += d;
      if (at === null && out.includes('first frame')) at = Number(process.hrtime.bigint() - t0) / 1e6;
    });
    child.stderr.on('data', (d) => { err += d; });
    child.on('error', (e) => reject(new Error(`${LOVE}: ${e.message}`)));
    child.on('close', (status) => (at === null ? reject(new Error(`${LOVE} startup: status ${status}: ${err.trim()}`))
      : resolve(at)));
  });
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

try {
  const v = spawnSync(LOVE, ['--version'], { encoding: 'utf8' });
  if (v.error || v.status !== 0) throw new Error(`${LOVE} --version: ${v.error ? v.error.message : `status ${v.status}`}`);
  const version = v.stdout.trim();
  await start();  // the first start (not counted) brings the files into the system's cache
  const starts = [];
  for (let i = 0; i < opts.starts; i++) starts.push(await start());
  console.log(JSON.stringify({ version, ...particles(), startup_median_ms: median(starts), startup_ms: starts }));
} catch (e) {
  console.error(`bench/peers/love/run.mjs: ${e.message}`);
  process.exit(1);
}
