// The few WASI calls the game's C library makes, answered for a page: the
// console for standard output and error, the page's clocks, the crypto
// random source; no files (the content comes in through the host).

const ESUCCESS = 0, EBADF = 8, ENOENT = 44, ENOSYS = 52, ESPIPE = 70;

export class ProcExit extends Error {
  constructor(code) { super(`the game stopped (exit ${code})`); this.code = code; }
}

export function wasiImports(getMemory, write) {
  const view = () => new DataView(getMemory().buffer);
  const bytes = () => new Uint8Array(getMemory().buffer);
  const pending = { 1: '', 2: '' };
  const decoder = new TextDecoder();
  return {
    fd_write(fd, iovs, count, written) {
      if (fd !== 1 && fd !== 2) return EBADF;
      const v = view();
      let total = 0, text = '';
      for (let i = 0; i < count; i++) {
        const ptr = v.getUint32(iovs + i * 8, true), len = v.getUint32(iovs + i * 8 + 4, true);
        text += decoder.decode(bytes().subarray(ptr, ptr + len));
        total += len;
      }
      // Whole lines to the console: C writes them in pieces.
      const lines = (pending[fd] + text).split('\n');
      pending[fd] = lines.pop();
      for (const line of lines) write(fd === 1 ? 0 : 2, line);
      v.setUint32(written, total, true);
      return ESUCCESS;
    },
    fd_read() { return EBADF; },
    fd_close() { return EBADF; },
    fd_seek(fd) { return fd <= 2 ? ESPIPE : EBADF; },
    fd_fdstat_get(fd, out) {
      if (fd > 2) return EBADF;
      const v = view();
      v.setUint8(out, 2);  // a character device
      v.setUint16(out + 2, 0, true);
      v.setBigUint64(out + 8, 0n, true);
      v.setBigUint64(out + 16, 0n, true);
      return ESUCCESS;
    },
    fd_fdstat_set_flags(fd) { return fd <= 2 ? ESUCCESS : EBADF; },
    fd_prestat_get() { return EBADF; },  // no folders are open to the game
    fd_prestat_dir_name() { return EBADF; },
    path_open() { return ENOENT; },
    clock_time_get(id, precision, out) {
      const ns = id === 0 ? BigInt(Date.now()) * 1000000n : BigInt(Math.round(performance.now() * 1e6));
      view().setBigUint64(out, ns, true);
      return ESUCCESS;
    },
    random_get(ptr, len) {
      for (let at = 0; at < len; at += 65536)
        crypto.getRandomValues(bytes().subarray(ptr + at, ptr + Math.min(len, at + 65536)));
      return ESUCCESS;
    },
    environ_sizes_get(count, size) { view().setUint32(count, 0, true); view().setUint32(size, 0, true); return ESUCCESS; },
    environ_get() { return ESUCCESS; },
    args_sizes_get(count, size) { view().setUint32(count, 0, true); view().setUint32(size, 0, true); return ESUCCESS; },
    args_get() { return ESUCCESS; },
    proc_exit(code) { throw new ProcExit(code); },
    sched_yield() { return ESUCCESS; },
  };
}

// Any other WASI call: "not supported", said once per call.
export function withFallbacks(module, imports, write) {
  const wasi = imports.wasi_snapshot_preview1;
  for (const imp of WebAssembly.Module.imports(module)) {
    if (imp.module !== 'wasi_snapshot_preview1' || imp.kind !== 'function' || wasi[imp.name]) continue;
    let told = false;
    wasi[imp.name] = () => {
      if (!told) write(1, `WASI call ${imp.name} is not available in the page`);
      told = true;
      return ENOSYS;
    };
  }
  return imports;
}
