#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, libFuzzer) into build-fuzz/, runs each over its seed corpus,
# then on fresh inputs for a few seconds. Fails on any finding; the input
# that caused it is kept in build-fuzz/findings/.
# Usage: fuzz/run.sh [seconds per target]   (FUZZ_JOBS=n limits the build)
# The fresh inputs come from a fixed seed (FUZZ_SEED, default 1), so a run
# on a slower machine tries a part of what a faster one tried with the same
# build: the check stays repeatable. Longer runs with other seeds find more.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-5}"
BUILD_DIR=build-fuzz
started=$(date +%s)

if ! command -v clang++ >/dev/null || [ ! -f "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]; then
  echo "fuzz/run.sh needs clang and libFuzzer: run ./setup.sh first (it installs clang and libclang-rt-14-dev)" >&2
  exit 1
fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZ=ON -DBUILD_BENCHMARKS=OFF
fi
cmake --build "$BUILD_DIR" --target fuzz_targets ${FUZZ_JOBS:+-j "$FUZZ_JOBS"}

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

findings="$BUILD_DIR/findings"
mkdir -p "$findings"
failed=()
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target="$BUILD_DIR/fuzz/fuzz_$name"
  # New inputs go to a scratch folder: the seed corpus stays as committed.
  scratch=$(mktemp -d)
  # The text file readers read 64 KiB blocks: their inputs may grow past
  # a block at once, so that lines, CR LF pairs and characters cut by a
  # block's end are tried in files of the fuzzer's own making too.
  case "$name" in
    results_file | bet_file) length=(-max_len=200000 -len_control=0) ;;
    *) length=(-max_len=4096) ;;
  esac
  options=(-seed="${FUZZ_SEED:-1}" -artifact_prefix="$findings/$name-" "${length[@]}" -timeout=20 -rss_limit_mb=2048 -print_final_stats=0)
  echo "== $name: the seed corpus, then ${SECONDS_EACH}s of fresh inputs"
  if ! "$target" "${options[@]}" -runs=0 "$corpus" >"$scratch.log" 2>&1 \
      || ! "$target" "${options[@]}" -max_total_time="$SECONDS_EACH" "$scratch" "$corpus" >>"$scratch.log" 2>&1; then
    tail -n 60 "$scratch.log"
    failed+=("$name")
  else
    grep -E '^Done [0-9]+ runs' "$scratch.log" | tail -n 1 || true
  fi
  rm -rf "$scratch" "$scratch.log"
done

echo "fuzz/run.sh: $(($(date +%s) - started))s in all"
if ((${#failed[@]})); then
  echo "Findings in: ${failed[*]} (inputs in $findings/)"
  exit 1
fi
echo "No findings."
