#!/usr/bin/env bash
# Draws the main window's busy animation (busy.gif, 24 x 24, eight frames of a turning ring of
# dots on white, which the program paints in the button-face colour) and the radar background
# picture (background.jpg, 600 x 550). Needs ImageMagick. Usage: make_busy_gif.sh <output folder>
set -euo pipefail
out=${1:-.}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for f in 0 1 2 3 4 5 6 7; do
  args=()
  for d in 0 1 2 3 4 5 6 7; do
    age=$(( (f - d + 8) % 8 ))
    shade=$(( 40 + age * 26 ))
    x=$(awk -v d=$d 'BEGIN { printf "%.1f", 12 + 8 * sin(d * 3.14159265 / 4) }')
    y=$(awk -v d=$d 'BEGIN { printf "%.1f", 12 - 8 * cos(d * 3.14159265 / 4) }')
    r=$(awk -v a=$age 'BEGIN { printf "%.1f", a == 0 ? 2.6 : 2.0 }')
    args+=(-fill "rgb($shade,$(( shade / 2 + 40 )),$(( 120 + age * 16 )))" -draw "circle $x,$y $x,$(awk -v y=$y -v r=$r 'BEGIN { printf "%.1f", y + r }')")
  done
  convert -size 24x24 xc:white "${args[@]}" "$tmp/frame$f.png"
done
convert -delay 10 -loop 0 -dispose none "$tmp"/frame?.png +dither -colors 32 -fuzz 3% -fill white -opaque white "$out/busy.gif"
convert -size 600x550 gradient:'#e4dcc4'-'#c9d6b4' -quality 85 "$out/background.jpg"
