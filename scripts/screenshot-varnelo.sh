#!/usr/bin/env bash
# Starts the built Varnelo under Xvfb and saves a PNG of its main window.
#   scripts/screenshot-varnelo.sh [output.png] [build-dir]
# The program runs on a scratch copy of its folder (templates and an empty
# settings file), so the picture shows the window as a user sees it after the
# first start, and nothing is written beside the built program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-varnelo-window.png}")"
build="$(realpath -m "${2:-$here/build}")"
prog="$build/varnelo/varnelo"
if [ ! -x "$prog" ]; then
  echo "$prog is not built yet" >&2
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/app"
if [ -d "$build/varnelo/Templates" ]; then
  cp -r "$build/varnelo/Templates" "$scratch/app/"
fi
: > "$scratch/app/varnelo.cfg"
export VARNELO_APPDIR="$scratch/app"
export VARNELO_KEY_FILE="$scratch/key"
export XDG_RUNTIME_DIR="$scratch/run"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$prog" "$out" <<'SHOT'
prog="$1"; out="$2"
"$prog" &
pid=$!
# Wait for the main window to be mapped (at most ten seconds).
wid=""
for _ in $(seq 1 100); do
  wid="$(xwininfo -root -tree 2>/dev/null | awk '/"Varnelo 2.0"/ {print $1; exit}')"
  [ -n "$wid" ] && break
  sleep 0.1
done
sleep 1
if [ -n "$wid" ]; then
  import -window "$wid" "$out"
else
  import -window root "$out"
fi
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
SHOT
echo "saved $out"
