// What the browser benchmarks share: a built page served by our own serve
// code on a free port, Debian's Chromium through the tests' playwright-core,
// a phone-sized touch screen, and the DevTools protocol for throttling.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from '../../frontends/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
// The tests' package holds playwright-core (no browser of its own: Debian's Chromium drives it).
const { chromium } = createRequire(path.join(root, 'tests/web/package.json'))('playwright-core');

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// DevTools' "Fast 3G" (Lighthouse's low-end phone network, 150 ms round trips, as DevTools emulates it):
// 562.5 ms request latency, 1.44 Mbit/s down, 675 kbit/s up; throughputs are bytes a second.
export const THREE_G = { offline: false, latency: 562.5, downloadThroughput: (1.6e6 * 0.9) / 8, uploadThroughput: (750e3 * 0.9) / 8 };

export async function serve(dir, watch = null, { dataImages = false } = {}) {
  const server = createServer(path.resolve(dir));
  if (dataImages) {
    server.prependListener('request', (req, res) => {
      const relax = (v) => String(v).replace("img-src 'self'", "img-src 'self' data:");
      const setHeader = res.setHeader.bind(res);
      res.setHeader = (name, value) => setHeader(name, /^content-security-policy$/i.test(name) ? relax(value) : value);
      const writeHead = res.writeHead.bind(res);
      res.writeHead = (status, ...rest) => {
        const headers = rest.find((h) => h && typeof h === 'object');
        if (headers) for (const k of Object.keys(headers)) if (/^content-security-policy$/i.test(k)) headers[k] = relax(headers[k]);
        return writeHead(status, ...rest);
      };
    });
  }
  const counter = watch ? watch(server) : null;
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`, counter,
    close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
  };
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.MW_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Chromium's sandbox refuses to start as root (CI containers).
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
}

// A fresh phone (its own empty cache and storage) with a DevTools session on its page.
export async function openPhone(browser, { throttle = 1, network = null, cacheOff = false } = {}) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttle !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  if (network || cacheOff) {
    await cdp.send('Network.enable');
    if (network) await cdp.send('Network.emulateNetworkConditions', network);
    if (cacheOff) await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  }
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return { context, page, cdp, errors, close: () => context.close() };
}

export function median(values) {
  if (!values.length) return NaN;
  const s = [...values].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

// The nearest-rank percentile.
export function percentile(values, p) {
  if (!values.length) return NaN;
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.max(0, Math.ceil((p / 100) * s.length) - 1))];
}

// --name value options over defaults, numbers kept numbers; the first bare word is the page's folder.
export function parseArgs(argv, defaults, usage) {
  const o = { ...defaults };
  const rest = [];
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--help') { console.log(usage); process.exit(0); }
    if (!a.startsWith('--')) { rest.push(a); continue; }
    const name = a.slice(2);
    if (!(name in defaults)) fail(`unknown option '${a}'\n${usage}`);
    if (i + 1 >= argv.length) fail(`${a} needs a value\n${usage}`);
    const v = argv[++i];
    if (typeof defaults[name] === 'number') {
      if (!/^[0-9]+(\.[0-9]+)?$/.test(v)) fail(`${a} takes a number, not '${v}'\n${usage}`);
      o[name] = Number(v);
    } else o[name] = v;
  }
  if (rest.length !== 1) fail(usage);
  o.dir = rest[0];
  return o;
}

export function fail(message) {
  console.error(message);
  process.exit(2);
}

export const ms = (v) => (Number.isFinite(v) ? `${v.toFixed(v < 1 ? 2 : 1)} ms` : '—');
