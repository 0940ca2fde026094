// The loading bar (#progress in index.html): how much of the start is done,
// from the downloads' bytes where the server says how many there are, and
// from whole steps where it does not (a compressed download's size is not
// what arrives). The page's style hides it at the first frame.
const bar = document.getElementById('progress');
const parts = new Map();  // name → { weight, done 0..1 }

function show() {
  let weight = 0, done = 0;
  for (const p of parts.values()) {
    weight += p.weight;
    done += p.weight * p.done;
  }
  const share = weight ? done / weight : 0;
  if (!bar) return;
  bar.setAttribute('aria-valuenow', String(Math.round(share * 100)));
  bar.style.setProperty('--done', share.toFixed(3));
}

// A part of the start, by its share of the whole; the function it gives
// says how much of it is done (0..1), never going back.
export function part(name, weight) {
  const p = { weight, done: 0 };
  parts.set(name, p);
  return (done) => {
    if (done <= p.done) return;
    p.done = Math.min(1, done);
    show();
  };
}

// The response, counting its bytes into `report` as they arrive when their
// number is known; as it came otherwise.
export function counted(response, report) {
  const total = Number(response.headers.get('content-length'));
  if (!response.body || !total || response.headers.get('content-encoding')) return response;
  let seen = 0;
  const counter = new TransformStream({
    transform(chunk, controller) {
      seen += chunk.byteLength;
      report(seen / total);
      controller.enqueue(chunk);
    },
  });
  const { status, statusText, headers } = response;
  return new Response(response.body.pipeThrough(counter), { status, statusText, headers });
}
