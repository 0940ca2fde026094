// The page's frame interval on a slow phone: a level of the story played in
// Chromium with its CPU throttled, the time between display frames measured
// in the page (rAF timestamps), and the cost of a still screen.
//   node bench/web/frame-interval.mjs WEB_DIR [--throttle 4] [--level 8] [--still 3]
// Prints markdown rows (the table's columns) and a JSON line.
import fs from 'node:fs';
import path from 'node:path';
import { frameProbe } from './frame-probe.mjs';
import { launch, median, ms, openPhone, parseArgs, percentile, root, serve } from './phone.mjs';

const USAGE = 'usage: node bench/web/frame-interval.mjs WEB_DIR [--throttle 4] [--level 8] [--still 3]';
const BUDGET_MS = 16.7;
const LAYOUT = { w: 1080, h: 1920 };

// A returning player's saved progress as the walkthrough leaves it on reaching each level
// (the desktop store after scripts/story/walkthrough/story.txt up to that level's load).
const SAVED_ON_REACHING = {
  8: { ALLIANCE: 1, ITEM_Battery: 1, ITEM_Chips: 0, ITEM_Dove: 1, ITEM_Feather: 0, ITEM_Taser: 0, ITEM_Tee: 0,
    ITEM_Wallet: 0, PDPhase: 0, RegularCurrency: 710 },
};

const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

// The level's walkthrough (scripts/story/walkthrough), the steps the headless runs play.
function walkthrough(level) {
  const file = path.join(root, 'scripts/story/walkthrough', `level_${String(level).padStart(2, '0')}.txt`);
  if (!fs.existsSync(file)) return { file, steps: [] };
  const steps = fs.readFileSync(file, 'utf8').split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean)
    .map((l, i) => ({ line: i + 1, words: l.split(/\s+/) }));
  return { file, steps };
}

// Plays one walkthrough step in real time. Layout points (1080 × 1920, top left) map onto the
// page by proportion; named objects are found where the page says they are.
async function play(phone, step) {
  const { page, cdp } = phone;
  const [verb, ...a] = step.words;
  const at = (x, y) => ({ x: (Number(x) / LAYOUT.w) * 390, y: (Number(y) / LAYOUT.h) * 844 });
  // On a slow phone the player waits for what the walkthrough names (its waits are frame-exact at 60 Hz).
  const centreOf = async (name) => {
    for (let t = 0; t < 5; t += 0.1) {
      const r = await page.evaluate((n) => window.meanwhile.objectRect(n), name);
      if (r && r.width > 0) return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      await sleep(0.1);
    }
    return null;
  };
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 1, radiusY: 1, force: 1 }] : [],
  });
  const drag = async (from, to, seconds) => {
    await touch('touchStart', from);
    const steps = Math.max(2, Math.round(seconds * 30));
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await sleep(seconds / steps);
      await touch('touchMove', { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
    }
    await sleep(1 / 30);
    await touch('touchEnd', null);
  };
  // A finger's tap lasts about 100 ms: down and up in different frames, even at a few frames a second.
  const tapAt = async (p) => {
    await touch('touchStart', p);
    await sleep(0.1);
    await touch('touchEnd', null);
  };
  switch (verb) {
    case 'wait': return sleep(Number(a[0]));
    case 'frames': return sleep(Number(a[0]) / 60);
    case 'tap': return tapAt(at(a[0], a[1]));
    case 'tap-object': {
      const p = await centreOf(a[0]);
      return p ? tapAt(p) : { missed: a[0] };
    }
    case 'drag': return drag(at(a[0], a[1]), at(a[2], a[3]), Number(a[4]));
    case 'drag-object': {
      const p = await centreOf(a[0]);
      return p ? drag(p, at(a[1], a[2]), Number(a[3])) : { missed: a[0] };
    }
    case 'hold': {
      await touch('touchStart', at(a[0], a[1]));
      await sleep(Number(a[2]) / 60);
      return touch('touchEnd', null);
    }
    default: return { missed: `${verb} (not played in the browser)` };
  }
}

async function mainThread(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
  return {
    task: m.TaskDuration || 0, script: m.ScriptDuration || 0,
    layout: (m.LayoutDuration || 0) + (m.RecalcStyleDuration || 0),
  };
}

function intervals(times) {
  const out = [];
  for (let i = 1; i < times.length; i++) out.push(times[i] - times[i - 1]);
  return out;
}

export async function measure(dir, { throttle = 4, level = 8, still = 3 } = {}) {
  const server = await serve(dir);
  const browser = await launch();
  const phone = await openPhone(browser, { throttle });
  const { page, cdp } = phone;
  try {
    // The saved progress (localStorage, "meanwhile:" + the save key, "i:" + an integer) says which
    // level the game opens and what the player holds; set once, before the page's scripts run.
    const saved = { ...(SAVED_ON_REACHING[level] || {}), CurrentLevel: level - 1 };
    await page.addInitScript((values) => {
      try {
        if (localStorage.getItem('meanwhile:CurrentLevel') !== null) return;
        for (const [k, v] of Object.entries(values)) localStorage.setItem(`meanwhile:${k}`, `i:${v}`);
      } catch {}
    }, saved);
    await page.addInitScript(frameProbe);
    await cdp.send('Performance.enable');
    await page.goto(server.url);
    await page.evaluate(() => window.meanwhile.ready);
    await page.waitForFunction(() => window.meanwhile.firstFrame, null, { timeout: 60000 });
    const trace = () => page.evaluate(() => window.meanwhile.trace);
    const loads = (await trace()).filter((r) => r.kind === 'load' && r.what === 'level');
    const template = loads.length ? loads[loads.length - 1].template : null;

    // A still screen: the first line typed out, then no touch for a while.
    const firstLine = await page.waitForFunction(() => window.meanwhile.trace.find((r) => r.kind === 'line'), null,
      { timeout: 30000 }).then((h) => h.jsonValue()).catch(() => null);
    if (firstLine) {
      await page.waitForFunction((t) => window.meanwhile.textShown(t) === t, firstLine.text, { timeout: 30000 })
        .catch(() => {});
    }
    await sleep(0.5);
    const busyBefore = await mainThread(cdp);
    await page.evaluate(() => window.__meanwhileBench.start());
    await sleep(still);
    const stillFrames = await page.evaluate(() => window.__meanwhileBench.stop());
    const busyAfter = await mainThread(cdp);
    const stillSeconds = stillFrames.times.length > 1
      ? (stillFrames.times[stillFrames.times.length - 1] - stillFrames.times[0]) / 1000 : still;
    const stillResult = {
      seconds: stillSeconds,
      displayFps: Math.max(0, stillFrames.times.length - 1) / stillSeconds,
      pageFps: stillFrames.work.length / stillSeconds,
      busy: (busyAfter.task - busyBefore.task) / stillSeconds,
      script: (busyAfter.script - busyBefore.script) / stillSeconds,
      layout: (busyAfter.layout - busyBefore.layout) / stillSeconds,
      workMedianMs: median(stillFrames.work),
    };

    // The level played through as the walkthrough plays it, every frame's interval kept.
    const { file, steps } = walkthrough(level);
    const before = (await trace()).length;
    const missed = [];
    await page.evaluate(() => window.__meanwhileBench.start());
    for (const step of steps) {
      const r = await play(phone, step);
      if (r && r.missed) missed.push(`${path.relative(root, file)}: line ${step.line}: ${r.missed}`);
    }
    const played = await page.evaluate(() => window.__meanwhileBench.stop());
    // The result may follow the last step by a fade; it is waited for, not measured.
    await page.waitForFunction(
      (n) => window.meanwhile.trace.slice(n).some((r) => r.kind === 'load' || r.kind === 'result'), before,
      { timeout: 5000 }).catch(() => {});
    const after = await trace();
    // The trace keeps its last records only; a long level may have pushed some of the play out.
    const record = after.slice(Math.min(before, after.length));
    const lines = record.filter((r) => r.kind === 'line').length;
    // Played to its end: the level's result shown (or the next level already loading).
    const finished = record.some((r) => r.kind === 'result' || (r.kind === 'load' && r.template !== template));
    const gaps = intervals(played.times);
    // The busiest second: the 60 frames in a row with the longest sum of intervals.
    let busiest = { end: -1, ms: 0 };
    for (let i = 0, sum = 0; i < gaps.length; i++) {
      sum += gaps[i] - (i >= 60 ? gaps[i - 60] : 0);
      if (i >= 59 && sum > busiest.ms) busiest = { end: i, ms: sum };
    }
    const busiestGaps = busiest.end < 0 ? [] : gaps.slice(busiest.end - 59, busiest.end + 1);
    const busiestAt = busiest.end < 0 ? 0 : (played.times[busiest.end - 59] - played.times[0]) / 1000;
    return {
      throttle, level, template, errors: phone.errors,
      play: {
        seconds: played.times.length > 1 ? (played.times[played.times.length - 1] - played.times[0]) / 1000 : 0,
        frames: gaps.length,
        intervalMedianMs: median(gaps), intervalP95Ms: percentile(gaps, 95), intervalMaxMs: Math.max(0, ...gaps),
        over: gaps.filter((g) => g > BUDGET_MS * 1.5).length,
        workMedianMs: median(played.work), workP95Ms: percentile(played.work, 95),
        busiestSecondAt: busiestAt, busiestSecondMedianMs: median(busiestGaps),
        lines, finished, missed,
      },
      still: stillResult,
    };
  } finally {
    await phone.close();
    await browser.close();
    await server.close();
  }
}

export function rows(r) {
  const p = r.play, s = r.still;
  const met = p.intervalMedianMs <= BUDGET_MS + 0.05 ? 'yes' : '**no**';
  const where = r.template ? `${r.template}` : `level ${r.level}`;
  return [
    `| Browser: frame interval of ${where} played at ${r.throttle}x CPU throttle, median | ${ms(p.intervalMedianMs)} ` +
      `(p95 ${ms(p.intervalP95Ms)}, frames over 25 ms: ${p.over} of ${p.frames}; the page's work a frame ${ms(p.workMedianMs)}, ` +
      `p95 ${ms(p.workP95Ms)}; busiest second ${ms(p.busiestSecondMedianMs)} at ${p.busiestSecondAt.toFixed(1)} s` +
      `${p.finished ? '' : '; the level was not played to its end'}) | ≤ ${BUDGET_MS} ms | ${met} |`,
    `| Browser: a still screen at ${r.throttle}x, frames a second and main-thread busy time | ` +
      `${s.pageFps.toFixed(0)} frames a second drawn by the page (display ${s.displayFps.toFixed(0)}), main thread busy ` +
      `${(s.busy * 100).toFixed(0)} % (script ${(s.script * 100).toFixed(0)} %, style and layout ${(s.layout * 100).toFixed(0)} %, the page's work a frame ${ms(s.workMedianMs)}) | — | — |`,
  ];
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const o = parseArgs(process.argv.slice(2), { throttle: 4, level: 8, still: 3 }, USAGE);
  if (!fs.existsSync(path.join(o.dir, 'index.html'))) {
    console.error(`frame-interval: ${o.dir}: no index.html (build the page with scripts/web-build.sh)`);
    process.exit(1);
  }
  const { file, steps } = walkthrough(o.level);
  if (!steps.length) {
    console.error(`frame-interval: --level ${o.level}: no walkthrough to play (${path.relative(process.cwd(), file)})`);
    process.exit(1);
  }
  const r = await measure(o.dir, o);
  for (const m of r.play.missed) console.error(`frame-interval: ${m}`);
  for (const e of r.errors) console.error(`frame-interval: the page said: ${e}`);
  console.log(rows(r).join('\n'));
  console.log(JSON.stringify(r));
}
