// Bytes on the wire for a first visit and a return visit of a page: what the
// server's sockets sent (headers and bodies as sent, compressed or not), from
// navigation until the page has drawn and the network is quiet. The return
// visit is a new tab of the same browser profile: its cache and any service
// worker kept. The page's own count (DevTools' encodedDataLength of every
// request the tab made) is given beside it; a service worker's fetches are
// only in the server's.
//   node bench/web/bytes.mjs WEB_DIR
// Prints markdown rows and a JSON line.
import fs from 'node:fs';
import path from 'node:path';
import { fail, launch, openPhone, parseArgs, serve } from './phone.mjs';

const USAGE = 'usage: node bench/web/bytes.mjs WEB_DIR [--name NAME] [--peer 1]';
// --peer 1: a peer engine's page, allowed the data: images it draws its built-in textures from.
export const BUDGETS = { first: 350, return: 10 };  // KB of 1000 bytes
const QUIET_S = 1.5;

const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

// Counts what every socket of the server sends, and the requests still open.
function counting(server) {
  const counter = { closed: 0, open: new Set(), inFlight: 0, last: Date.now(), requests: [] };
  server.on('connection', (socket) => {
    counter.open.add(socket);
    socket.on('close', () => {
      counter.closed += socket.bytesWritten;
      counter.open.delete(socket);
    });
  });
  server.on('request', (req, res) => {
    counter.inFlight++;
    counter.requests.push(req.url);
    res.on('close', () => {
      counter.inFlight--;
      counter.last = Date.now();
    });
  });
  counter.sent = () => counter.closed + [...counter.open].reduce((n, s) => n + s.bytesWritten, 0);
  return counter;
}

// No request open, and none for a while (counted from `since` at the earliest).
async function quiet(counter, since) {
  for (;;) {
    await sleep(0.1);
    if (counter.inFlight === 0 && Date.now() - Math.max(counter.last, since) > QUIET_S * 1000) return;
  }
}

// One visit in a new tab of `context`: the bytes the server sent and the tab's own count.
async function visit(context, url, counter) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let tab = 0;
  cdp.on('Network.loadingFinished', (e) => { tab += e.encodedDataLength; });
  const sentBefore = counter.sent(), requestsBefore = counter.requests.length;
  await page.goto(url);
  await page.waitForFunction(() => window.meanwhile && window.meanwhile.firstFrame, null, { timeout: 120000 });
  await quiet(counter, Date.now());
  // A service worker, if the page has one, keeps its files before the visit counts as done.
  await page.evaluate(() => Promise.race([
    navigator.serviceWorker?.getRegistration().then((r) => r && navigator.serviceWorker.ready),
    new Promise((r) => setTimeout(r, 10000)),
  ])).catch(() => {});
  await quiet(counter, Date.now());
  await page.close();
  return { server: counter.sent() - sentBefore, tab, requests: counter.requests.slice(requestsBefore) };
}

export async function measure(dir, { peer = false } = {}) {
  const server = await serve(dir, counting, { dataImages: peer });
  const browser = await launch();
  const phone = await openPhone(browser);
  try {
    await phone.page.close();
    const first = await visit(phone.context, server.url, server.counter);
    const again = await visit(phone.context, server.url, server.counter);
    return { first, return: again, errors: phone.errors };
  } finally {
    await phone.close();
    await browser.close();
    await server.close();
  }
}

const kb = (b) => `${(b / 1000).toFixed(1)} KB`;

export function rows(r, { name = 'the page', peer = null, peerName = 'peer' } = {}) {
  return ['first', 'return'].map((k) => {
    const v = r[k], budget = BUDGETS[k];
    const beside = peer ? `; ${peerName} ${kb(peer[k].server)}` : '';
    return `| Browser: bytes on the wire, ${k === 'first' ? 'first visit' : 'return visit'} of ${name} | ${kb(v.server)} ` +
      `(requests: ${v.requests.length}, the tab's own count ${kb(v.tab)}${beside}) | ≤ ${budget} KB | ` +
      `${v.server <= budget * 1000 ? 'yes' : '**no**'} |`;
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const o = parseArgs(process.argv.slice(2), { name: 'the page', peer: 0 }, USAGE);
  if (!fs.existsSync(path.join(o.dir, 'index.html'))) fail(`bytes: ${o.dir}: no index.html`);
  const r = await measure(o.dir, { peer: o.peer === 1 });
  for (const e of new Set(r.errors)) console.error(`bytes: the page said: ${e}`);
  console.log(rows(r, { name: o.name }).join('\n'));
  console.log(JSON.stringify(r));
}
