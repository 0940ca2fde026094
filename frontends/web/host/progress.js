// The loading bar (#progress in index.html): how much of the start is done,
// by whole steps (a download, the compile, the start), each weighed by its
// share of the time: a compressed download says nothing of its progress
// until it is in. The page's style hides the bar at the first frame.
const bar = document.getElementById('progress');
const parts = [];  // { weight, done }

function show() {
  let weight = 0, done = 0;
  for (const p of parts) {
    weight += p.weight;
    if (p.done) done += p.weight;
  }
  const share = weight ? done / weight : 0;
  if (!bar) return;
  bar.setAttribute('aria-valuenow', String(Math.round(share * 100)));
  bar.style.setProperty('--done', share.toFixed(3));
}

// A step of the start, by its share of the whole; the function it gives marks it done.
export function part(weight) {
  const p = { weight, done: false };
  parts.push(p);
  return () => {
    p.done = true;
    show();
  };
}
