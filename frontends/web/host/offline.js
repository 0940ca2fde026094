// Keeps the page playable with no network after a first visit: the service
// worker (sw.js) keeps the page's files. Called once the game runs, so a newer
// version found now may take over at once: this page has everything it needs.
export function registerOffline() {
  if (!('serviceWorker' in navigator)) return;  // not over HTTPS or localhost, or an old browser
  navigator.serviceWorker.register('sw.js').then((registration) => {
    const takeOver = (worker) => {
      if (worker && navigator.serviceWorker.controller) worker.postMessage('take-over');
    };
    takeOver(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', () => {
        if (worker.state === 'installed') takeOver(worker);
      });
    });
    // A newer version served is looked for now, not at the browser's leisure;
    // with no network there is none to find.
    if (navigator.serviceWorker.controller) registration.update().catch(() => {});
  }, (e) => console.warn(`meanwhile: no offline play (${e.message})`));
}
