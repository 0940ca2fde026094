#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 60), one after another.
#   fuzz/run.sh [SECONDS] [TARGET...]
# FUZZ_BUILD names the build folder (default build-fuzz). The growing corpus
# stays in $FUZZ_BUILD/fuzz-corpus/<target>; a crash, hang or leak leaves its
# input in $FUZZ_BUILD/fuzz-artifacts/ and makes the script fail. Keep a
# fixed finding's input in fuzz/regressions/<target>/: ctest replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(content content_level input_script run_script recording store po)
BUILD=${FUZZ_BUILD:-build-fuzz}
JOBS=${JOBS:-$(nproc)}

scripts/deps.sh cmake ninja-build clang-14 libclang-rt-14-dev libsqlite3-dev nlohmann-json3-dev \
  libgtest-dev libgmock-dev
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DMW_SANITIZE=ON -DMW_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target mw_fuzz_store_seeds $(printf 'mw_fuzz_%s ' "${TARGETS[@]}")

mkdir -p "$BUILD/fuzz-artifacts" "$BUILD/fuzz-logs"
"$BUILD/mw_fuzz_store_seeds" "$BUILD/fuzz-seeds/store"

# Leaks count as findings; UB stops the run (the build does not recover).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
summary=()
for t in "${TARGETS[@]}"; do
  corpus="$BUILD/fuzz-corpus/$t"
  mkdir -p "$corpus"
  seeds=(fuzz/regressions/"$t" fuzz/corpus/"$t")
  dict=()
  case $t in
    content|content_level) seeds+=(fuzz/regressions/content fuzz/corpus/content content); dict=(-dict=fuzz/json.dict) ;;
    # Inputs up to 1 MB: the readers' size and time limits lie beyond libFuzzer's usual lengths.
    input_script) dict=(-dict=fuzz/input_script.dict -max_len=1048576) ;;
    run_script) dict=(-dict=fuzz/run_script.dict -max_len=1048576) ;;
    recording) dict=(-dict=fuzz/recording.dict -max_len=1048576) ;;
    store) seeds+=("$BUILD/fuzz-seeds/store") ;;
  esac
  existing=()
  for s in "${seeds[@]}"; do [ -d "$s" ] && existing+=("$s"); done
  log="$BUILD/fuzz-logs/$t.log"
  echo "fuzzing $t for ${SECONDS_EACH}s (log: $log)"
  set +e
  "$BUILD/mw_fuzz_$t" "$corpus" "${existing[@]}" "${dict[@]}" \
    -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD/fuzz-artifacts/$t-" >"$log" 2>&1
  rc=$?
  set -e
  if [ $rc -ne 0 ] && grep -q "ERROR: libFuzzer: timeout" "$log"; then
    # A stalled machine also looks like a timeout: it counts when the input is slow again.
    unit=$(grep -oE "Test unit written to [^ ]+" "$log" | tail -1 | awk '{print $5}')
    if [ -n "$unit" ] && "$BUILD/mw_fuzz_$t" -timeout=25 "$unit" >>"$log" 2>&1; then
      echo "  $t: a timeout that did not come back on a rerun (machine busy?): $unit" >&2
      rc=0
    fi
  fi
  if [ $rc -ne 0 ]; then
    failed+=("$t")
    grep -E "ERROR|SUMMARY|check failed|Test unit written|runtime error" "$log" | head -20 >&2 || true
  fi
  stat() { grep -m1 "^stat::$1:" "$log" | awk '{print $2}' || true; }
  runs=$(stat number_of_executed_units)
  speed=$(stat average_exec_per_sec)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | awk '{print $2}' || true)
  units=$(ls "$corpus" | wc -l)
  summary+=("$(printf '%-14s %10s runs %7s exec/s  cov %6s  corpus %5s  %s' "$t" "${runs:-?}" "${speed:-?}" \
    "${cov:-?}" "$units" "$([ $rc -eq 0 ] && echo ok || echo FAILED)")")
done

echo "fuzzing, ${SECONDS_EACH}s per target:"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz findings in: ${failed[*]} (inputs in $BUILD/fuzz-artifacts/)" >&2
  exit 1
fi
