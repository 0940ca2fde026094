# Sized for a phone's download: -Oz, each function and datum in its own
# section so the linker drops what nothing calls, and link-time optimisation
# across the whole game; wasm-opt -Oz follows. Stripping waits for wasm-opt,
# which reads the features (tail calls) from the linked file.
# Features every browser with tail calls has, each shorter code: memory.copy
# and memory.fill for copies, sign extension in one instruction. A page is
# never torn down, so static objects need no destructors registered at start.
set(MW_WASM_SIZE_FLAGS "-Oz -flto -ffunction-sections -fdata-sections -fno-threadsafe-statics \
-mbulk-memory -msign-ext -fno-c++-static-destructors")
set(CMAKE_CXX_FLAGS_RELEASE "${MW_WASM_SIZE_FLAGS} -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${MW_WASM_SIZE_FLAGS} -DNDEBUG")
# Data from 1024 on (wasm-ld's default, made explicit), so nothing lives in
# the first KiB and wasm-opt may fold constant offsets into loads and stores.
set(MW_WASM_LINK_FLAGS -flto -Wl,--gc-sections -Wl,--lto-O2 -Wl,--global-base=1024)
set(MW_WASM_OPT_FLAGS -Oz --low-memory-unused --strip-debug --strip-producers --strip-target-features)
