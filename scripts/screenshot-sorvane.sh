#!/usr/bin/env bash
# Screenshots of Sorvane under Xvfb with a window manager: the main window
# after choosing two favourites and generating bets, the number field with
# the participating numbers, the legend dialog its "Kolory pól" opens, the
# prices dialog, the coupon print dialog, the about box, the author dialog,
# the results table with a file of 40 draws, the last occurrences of its
# numbers and the counts of its pairs, and the simulation of the bets against
# five drawn results. The program is driven by keys and clicks
# (xdotool), as a user would drive it; its settings live in a scratch folder.
#   scripts/screenshot-sorvane.sh [output folder]   (default: build/screenshots)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
prog="$here/build/sorvane/sorvane"
out="$(mkdir -p "${1:-$here/build/screenshots}" && cd "${1:-$here/build/screenshots}" && pwd)"

if [ "${ZRZUT_WEWNATRZ:-}" != 1 ]; then
  [ -x "$prog" ] || { echo "$prog is not built yet (./setup.sh)" >&2; exit 1; }
  export ZRZUT_WEWNATRZ=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$out"
fi

scratch="$(mktemp -d)"
trap 'kill "$wm" "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/Sorva"
printf '[software]\nsorva\\cena="2,50"\nsorva\\nagroda="1,00"\n' >"$scratch/Sorva/Sorvane.ini"
export XDG_CONFIG_HOME="$scratch" LANG=pl_PL.UTF-8 LC_ALL= QT_QPA_PLATFORM=xcb

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$prog" >/dev/null 2>&1 &
pid=$!

okno() { local w; w="$(xdotool search --sync --onlyvisible --name "$1" | head -n 1)"; xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true; echo "$w"; }
# Clicks the number n on the field of dialog $2 (panels of 21 pixels,
# 22 apart, from 8, 38 in a dialog of the design width 232; a wider dialog
# has the field in its middle).
kliknij() {
  local n=$1 x y szer
  szer="$(xdotool getwindowgeometry "$2" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
  x=$((8 + (szer - 232) / 2 + 22 * ((n - 1) % 10) + 10))
  y=$((38 + 22 * ((n - 1) / 10) + 10))
  xdotool mousemove --window "$2" "$x" "$y" click 1
  sleep 0.2
}
zrzut() { import -frame -window "$1" "$2"; }
# Esc on the window $1 (closes it).
zamknij() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; xdotool key Escape; sleep 0.5; }

glowne="$(okno '^Sorvane \[')"
xdotool windowactivate --sync "$glowne"
sleep 0.5

# Favourites 7 and 23 (Opcje > Liczby ulubione).
xdotool key alt+o u
pole="$(okno '^Liczby ulubione$')"
sleep 0.5
kliknij 7 "$pole"
kliknij 23 "$pole"
xdotool key Escape
sleep 0.5

# Generate (Generator > Generowanie zakładów).
xdotool windowactivate --sync "$glowne"
xdotool key alt+g g
sleep 1.5
xdotool mousemove 1000 750
zrzut "$glowne" "$out/sorvane-okno-glowne.png"

# The participating numbers: clear the free ones, take a few back.
xdotool key alt+o z
pole="$(okno '^Liczby bior.* udzia.* w zak.*adach$')"
sleep 0.5
xdotool mousemove --window "$pole" 80 14 click 1 # "Wyczyść"
sleep 0.2
for n in 1 2 3 12 18 25 31 34 40 44 47 52 58 61 66 69 73 77 80; do kliknij "$n" "$pole"; done
xdotool mousemove 1000 750
sleep 0.5
zrzut "$pole" "$out/sorvane-pole-liczb.png"

# "Kolory pól" opens the legend dialog.
xdotool mousemove --window "$pole" 176 14 click 1
legenda="$(okno '^Oznaczenia liczb$')"
sleep 0.5
xdotool mousemove 1000 750
zrzut "$legenda" "$out/sorvane-legenda.png"
xdotool key Escape
sleep 0.5
zamknij "$pole"

# The prices dialog (Opcje > Ceny), a price typed in.
xdotool windowactivate --sync "$glowne"
xdotool key alt+o c
ceny="$(okno '^Ceny zak.*ad.*w i wygrane$')"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 50 "3,5"
sleep 0.3
zrzut "$ceny" "$out/sorvane-ceny.png"
xdotool key Escape
sleep 0.5

# The coupon print dialog (the printer button of the tool bar), the coupon
# turned upright and moved 2 mm to the right and 1 mm down.
xdotool windowactivate --sync "$glowne"
xdotool mousemove --window "$glowne" 100 38 click 1
druk="$(okno '^Wydruk kupon.*w$')"
sleep 0.5
klik() { xdotool mousemove --window "$druk" "$1" "$2" click 1; sleep 0.2; }
klik 126 160 # "Pionowa"
klik 20 312  # "przesuwanie o 1 mm"
klik 76 243  # right
klik 76 243
klik 49 267  # down
xdotool mousemove 1000 750
sleep 0.3
zrzut "$druk" "$out/sorvane-druk.png"
xdotool key Escape
sleep 0.5

# The about box (O programie... > O programie), then the author dialog
# (Shift and Ctrl held while the title is clicked).
xdotool windowactivate --sync "$glowne"
xdotool mousemove --window "$glowne" 213 8 click 1
sleep 0.5
xdotool key Down Down Return
moje="$(okno '^O programie\.\.\.$')"
sleep 0.5
xdotool mousemove 1000 750
zrzut "$moje" "$out/sorvane-o-programie.png"
xdotool mousemove --window "$moje" 204 22 keydown shift keydown ctrl click 1 keyup ctrl keyup shift
info="$(okno '^Informacja$')"
sleep 0.5
zrzut "$info" "$out/sorvane-informacja.png"
xdotool key Return
sleep 0.3
xdotool key Return
sleep 0.5

# The results table (Opcje > Tablica wyników): 40 draws of 20 numbers from
# 1..79, opened through its file dialog; then Liczebności > Ostatnie
# wystąpienia, where 80 was never drawn.
awk 'BEGIN { srand(5); for (i = 1; i <= 40; i++) { delete w; n = 0; while (n < 20) { x = 1 + int(rand() * 79); if (!(x in w)) { w[x] = 1; n++ } }
  s = ""; for (x = 1; x <= 79; x++) if (x in w) s = s (s == "" ? "" : ",") x
  printf "%d. %02d.%02d.2001 %s\r\n", i, (i - 1) % 28 + 1, 3 + int((i - 1) / 28), s } }' >"$scratch/wyniki.txt"
xdotool windowactivate --sync "$glowne"
xdotool key alt+o t
wyniki="$(okno '^Tablica wynik')"
sleep 0.5
xdotool key alt+p o
okno 'plik z wynikami' >/dev/null
sleep 0.5
xdotool type --delay 20 "$scratch/wyniki.txt"
xdotool key Return
sleep 1
xdotool mousemove 1000 750
zrzut "$wyniki" "$out/sorvane-tablica-wynikow.png"
xdotool key alt+l w
wystap="$(okno '^Ostatnie wyst')"
sleep 0.5
zrzut "$wystap" "$out/sorvane-ostatnie-wystapienia.png"
xdotool key Escape
sleep 0.5

# Liczebności > Liczebności par of the same table.
xdotool windowactivate --sync "$wyniki" >/dev/null 2>&1 || true
xdotool key alt+l p
stat="$(okno '^Liczebno')"
sleep 1
zrzut "$stat" "$out/sorvane-liczebnosci.png"
xdotool key Escape
sleep 0.5
zamknij "$wyniki"

# Generator > Symulacja: five drawn results checked against the bets.
xdotool windowactivate --sync "$glowne"
xdotool key alt+g s
symul="$(okno '^Symulacja losowania$')"
sleep 1
klik() { xdotool mousemove --window "$symul" "$1" "$2" click 1; sleep 0.3; }
klik 40 76   # "generowany"
klik 170 76  # how many
xdotool key ctrl+a
xdotool type --delay 50 "5"
klik 125 130 # "Wprowadź wynik do porównania"
klik 125 228 # "Sprawdź w zakładach"
sleep 1
xdotool mousemove 1000 750
zrzut "$symul" "$out/sorvane-symulacja.png"
xdotool key Escape
echo "$out/sorvane-okno-glowne.png"
echo "$out/sorvane-pole-liczb.png"
echo "$out/sorvane-legenda.png"
echo "$out/sorvane-ceny.png"
echo "$out/sorvane-druk.png"
echo "$out/sorvane-o-programie.png"
echo "$out/sorvane-informacja.png"
echo "$out/sorvane-tablica-wynikow.png"
echo "$out/sorvane-ostatnie-wystapienia.png"
echo "$out/sorvane-liczebnosci.png"
echo "$out/sorvane-symulacja.png"
