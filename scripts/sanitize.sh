#!/usr/bin/env bash
# The sanitizer and fuzzing stage: builds the project once with clang,
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer coverage into
# ./build-asan (the window is left out), runs the unit, golden, reader and db
# tests under the sanitizers, then runs each fuzz target from its seed corpus
# for a bounded time. A failing test, a sanitizer report, a crash or a hang
# fails the stage.
#
#   FUZZ_SECONDS   seconds per fuzz target (default 60)
#   FUZZ_TARGETS   the targets to run (default: all of them)
#   SKIP_TESTS=1   only build and fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

# The project's packages (without building ./build), then clang 14, its
# sanitizer and libFuzzer runtimes and llvm-symbolizer for readable reports.
./scripts/setup.sh --no-build
./scripts/install-packages.sh clang-14 libclang-rt-14-dev llvm-14

stage() { printf '== %s (%s)\n' "$1" "$(date -u +%H:%M:%S)"; }

# Leaks of the Firebird engine's own libraries are suppressed, nothing of ours.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# use_tls=0: at exit LeakSanitizer (clang 14 on this glibc) walks the main
# thread's thread-local blocks of the libraries loaded at run time, and in
# some database tests it found one recorded at a bogus address and crashed
# ("Tracer caught signal 11", the test failing after it passed). Thread-local
# memory is then not scanned for pointers, which can only add reports.
export LSAN_OPTIONS="suppressions=$root/fuzz/firebird-leaks.supp:print_suppressions=0:use_tls=0"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer

stage "sanitizer build"
start=$SECONDS
CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSQLC_SANITIZE=ON -DSQLC_FUZZ=ON -DSQLC_BUILD_GUI=OFF -DSQLC_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j2
echo "sanitizer build: $((SECONDS - start)) s"

if [ "${SKIP_TESTS:-0}" != 1 ]; then
  stage "tests under the sanitizers"
  start=$SECONDS
  ctest --test-dir build-asan --output-on-failure -j2 --timeout 900 -L 'unit|golden|reader|db'
  echo "tests under the sanitizers: $((SECONDS - start)) s"
fi

seconds="${FUZZ_SECONDS:-60}"
targets=(${FUZZ_TARGETS:-fuzz_script fuzz_blob_reference fuzz_export_xls fuzz_export_html fuzz_export_xml fuzz_export_text})
for t in "${targets[@]}"; do
  case "$t" in
    fuzz_export_*) seeds=fuzz/corpus/export ;;
    *) seeds="fuzz/corpus/${t#fuzz_}" ;;
  esac
  dict=()
  [ -f "fuzz/${t#fuzz_}.dict" ] && dict=(-dict="fuzz/${t#fuzz_}.dict")
  # New inputs go to a folder of the build; the seeds in the repository stay as they are.
  work="build-asan/fuzz-run/$t"
  rm -rf "$work" && mkdir -p "$work/corpus"
  stage "$t for $seconds s"
  "build-asan/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$work/" "${dict[@]}" "$work/corpus" "$seeds" \
    > "$work/log" 2>&1 || {
      tail -n 80 "$work/log"
      echo "$t found a fault; the input is in $work/"
      exit 1
    }
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log" || true
done
stage "done"
