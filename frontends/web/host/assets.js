// The name a file of the build is served under: the big files carry their
// content's hash (the build fills SERVED in; a plain build serves the names as they are).
const SERVED = {};

export function assetUrl(name) {
  return SERVED[name] || name;
}
