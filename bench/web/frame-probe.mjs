// Put into the page before its own scripts: every display frame's time
// (our own rAF loop, so a frame the page skips still shows as a long
// interval) and the work the page's own rAF callbacks did in it.
export function frameProbe() {
  const raf = window.requestAnimationFrame.bind(window);
  const probe = { times: [], work: [], workTimes: [], recording: false };
  let lastWorkTime = -1;
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    try {
      callback(t);
    } finally {
      if (probe.recording) {
        const w = performance.now() - start;
        if (t === lastWorkTime) probe.work[probe.work.length - 1] += w;
        else {
          probe.work.push(w);
          probe.workTimes.push(t);
          lastWorkTime = t;
        }
      }
    }
  });
  const tick = (t) => {
    if (probe.recording) probe.times.push(t);
    raf(tick);
  };
  raf(tick);
  probe.start = () => {
    probe.times.length = probe.work.length = probe.workTimes.length = 0;
    probe.recording = true;
  };
  probe.stop = () => {
    probe.recording = false;
    return { times: probe.times, work: probe.work, workTimes: probe.workTimes };
  };
  window.__meanwhileBench = probe;
}
