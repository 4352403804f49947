#!/usr/bin/env bash
# Builds and runs every benchmark (Release-like build in build/).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh build
for b in build/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
