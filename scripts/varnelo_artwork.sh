#!/bin/sh
# Redraws Varnelo's pictures (varnelo/resources) with scripts/varnelo_artwork.cpp.
# Needs the Qt 6 development packages and the DejaVu fonts (both in setup.sh).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O1 -fPIC -Wall -Wextra -I"$root/varnelo" "$root/scripts/varnelo_artwork.cpp" -o "$work/artwork" \
    $(pkg-config --cflags --libs Qt6Widgets)
QT_QPA_PLATFORM=offscreen "$work/artwork" "$root/varnelo/resources"
