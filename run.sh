#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program:
#   ./run.sh            Varnelo (the WAP site builder)
#   ./run.sh sorvane    Sorvane (the keno planning aid)
#   ./run.sh baza       baza (the console address book, in the current folder)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" "$here/build" >&2
case "${1:-varnelo}" in
  varnelo) prog="$here/build/varnelo/varnelo" ;;
  sorvane) prog="$here/build/sorvane/sorvane" ;;
  baza)    prog="$here/build/rezi/baza" ;;
  *) echo "usage: $0 [varnelo|sorvane|baza]" >&2; exit 2 ;;
esac
if [ ! -x "$prog" ]; then
  echo "$prog is not built yet" >&2
  exit 1
fi
shift || true
exec "$prog" "$@"
