#!/bin/sh
# Redraws Varnelo's pictures (varnelo/resources) with scripts/varnelo_artwork.cpp.
# Needs the Qt 6 development packages and the DejaVu fonts, with the condensed
# and italic faces of Debian's fonts-dejavu-extra; without them the pictures
# would come out in other fonts, so the script stops.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
for face in "DejaVu Sans:style=Bold" "DejaVu Sans Condensed" "DejaVu Sans:style=Oblique" \
    "DejaVu Serif:style=Bold" "DejaVu Serif:style=Bold Italic"; do
    if ! fc-list "$face" | grep -q .; then
        echo "font missing: $face (apt-get install fonts-dejavu-core fonts-dejavu-extra)" >&2
        exit 1
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O1 -fPIC -Wall -Wextra -I"$root/varnelo" "$root/scripts/varnelo_artwork.cpp" -o "$work/artwork" \
    $(pkg-config --cflags --libs Qt6Widgets)
QT_QPA_PLATFORM=offscreen "$work/artwork" "$root/varnelo/resources"
