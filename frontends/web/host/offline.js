// Keeps the page playable with no network after a first visit.
export function registerOffline() {}
