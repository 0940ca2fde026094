// Live preview: a page served by `serve --watch` follows the content folder.
// The server bundles the folder again on each change and says so on
// /live/events; the page then starts again on the new bundle, which the
// server hands out in place of the build's (the saved progress stays).
// `status` is what /live/status answered as the page loaded.
export function followContent(status) {
  let seen = status.version;
  const events = new EventSource('live/events');
  events.addEventListener('content', (e) => {
    const { version } = JSON.parse(e.data);
    if (version > seen) location.reload();
    seen = Math.max(seen, version);
  });
  events.addEventListener('bundle-error', (e) => console.error(`meanwhile: live preview: ${JSON.parse(e.data).error}`));
}
