// The name a file of the build is served under.
export function assetUrl(name) {
  return name;
}
