// Time to the first frame of a page: from navigation start to the moment the
// page says its first frame is drawn (it sets window.meanwhile.firstFrame),
// each load cold (a fresh browser profile: empty cache, no service worker).
//   node bench/web/first-frame.mjs WEB_DIR [--runs 5] [--throttle 4] [--network 3g|none]
// Without --throttle it measures 1x, 4x, and 4x over 3G. Prints markdown rows and a JSON line.
import fs from 'node:fs';
import path from 'node:path';
import { THREE_G, fail, launch, median, ms, openPhone, parseArgs, serve } from './phone.mjs';

const USAGE = 'usage: node bench/web/first-frame.mjs WEB_DIR [--runs 5] [--throttle 1|4] [--network 3g|none] [--name NAME] [--peer 1]';
// --peer 1: a peer engine's page, allowed the data: images it draws its built-in textures from.
export const BUDGETS = { 1: 200, 4: 600 };
export const CONDITIONS = [{ throttle: 1 }, { throttle: 4 }, { throttle: 4, network: '3g' }];

// Put into the page before its own scripts: the moment the page first sets
// meanwhile.firstFrame, whichever way it builds window.meanwhile.
function firstFrameHook() {
  let host;
  const watch = (o) => {
    if (!o || typeof o !== 'object') return o;
    let value = o.firstFrame;
    Object.defineProperty(o, 'firstFrame', {
      configurable: true, enumerable: true,
      get: () => value,
      set: (v) => {
        if (v && window.__firstFrameAt === undefined) window.__firstFrameAt = performance.now();
        value = v;
      },
    });
    if (value) window.__firstFrameAt = performance.now();
    return o;
  };
  Object.defineProperty(window, 'meanwhile', {
    configurable: true, enumerable: true,
    get: () => host,
    set: (v) => { host = watch(v); },
  });
}

async function coldLoad(browser, url, { throttle, network }) {
  const phone = await openPhone(browser, { throttle, network: network === '3g' ? THREE_G : null });
  try {
    await phone.page.addInitScript(firstFrameHook);
    await phone.page.goto(url, { waitUntil: 'commit', timeout: 120000 });
    await phone.page.waitForFunction(() => window.__firstFrameAt !== undefined, null, { timeout: 120000, polling: 50 });
    return { ms: await phone.page.evaluate(() => window.__firstFrameAt), errors: phone.errors };
  } finally {
    await phone.close();
  }
}

export async function measure(dir, { runs = 5, conditions = CONDITIONS, peer = false } = {}) {
  return (await measureSide([{ dir, peer }], { runs, conditions }))[0];
}

// Pages measured side by side: their loads take turns, so a busy spell of the machine
// falls on each of them alike. One list of results per page, in order.
export async function measureSide(pages, { runs = 5, conditions = CONDITIONS } = {}) {
  const servers = [];
  const browser = await launch();
  try {
    for (const p of pages) servers.push(await serve(p.dir, null, { dataImages: p.peer }));
    const out = pages.map(() => []);
    for (const c of conditions) {
      const times = pages.map(() => []), errors = pages.map(() => []);
      for (let i = 0; i < runs; i++) {
        for (let k = 0; k < pages.length; k++) {
          const r = await coldLoad(browser, servers[k].url, c);
          times[k].push(r.ms);
          errors[k].push(...r.errors);
        }
      }
      pages.forEach((_, k) => out[k].push({
        ...c, runs, medianMs: median(times[k]), minMs: Math.min(...times[k]), maxMs: Math.max(...times[k]),
        times: times[k], errors: errors[k],
      }));
    }
    return out;
  } finally {
    await browser.close();
    for (const s of servers) await s.close();
  }
}

const label = (c) => `${c.throttle}x CPU${c.network === '3g' ? ', 3G network' : ''}`;

// Rows for the table; `peer` (the same measure of a peer page) goes beside each figure.
export function rows(results, { name = 'the page', peer = null, peerName = 'peer' } = {}) {
  return results.map((r) => {
    const p = peer?.find((q) => q.throttle === r.throttle && q.network === r.network);
    const budget = r.network ? undefined : BUDGETS[r.throttle];
    const met = budget === undefined ? '—' : r.medianMs <= budget ? 'yes' : '**no**';
    const beside = p ? `; ${peerName} ${ms(p.medianMs)}, ours ${(r.medianMs / p.medianMs).toFixed(2)}x` : '';
    return `| Browser: first frame of ${name} at ${label(r)}, cold, median of ${r.runs} | ${ms(r.medianMs)} ` +
      `(${ms(r.minMs)} to ${ms(r.maxMs)}${beside}) | ${budget === undefined ? '—' : `≤ ${budget} ms`} | ${met} |`;
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const o = parseArgs(process.argv.slice(2), { runs: 5, throttle: 0, network: 'none', name: 'the page', peer: 0 }, USAGE);
  if (!fs.existsSync(path.join(o.dir, 'index.html'))) fail(`first-frame: ${o.dir}: no index.html`);
  if (!['none', '3g'].includes(o.network)) fail(`first-frame: --network takes 3g or none, not '${o.network}'`);
  const conditions = o.throttle ? [{ throttle: o.throttle, ...(o.network === '3g' ? { network: '3g' } : {}) }] : CONDITIONS;
  const r = await measure(o.dir, { runs: o.runs, conditions, peer: o.peer === 1 });
  for (const c of r) for (const e of new Set(c.errors)) console.error(`first-frame: the page said: ${e}`);
  console.log(rows(r, { name: o.name }).join('\n'));
  console.log(JSON.stringify(r));
}
