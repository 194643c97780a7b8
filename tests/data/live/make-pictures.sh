#!/usr/bin/env bash
# Draws the made-up map layers and radar frames the run command serves (tests/data/live/imagery/):
# a radar site's pictures around Springfield, Missouri (600 x 550, as a site's pictures are) and
# AccuWeather's state picture of Colorado (400 x 300), with storm cells that move from frame to
# frame so that the imagery page shows them animating. Nothing here is a recording. Run it by hand
# (ImageMagick) when the pictures are to change; its output is committed.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/imagery
mkdir -p "$out"
font=$(fc-match -f '%{file}' 'Liberation Sans:bold')
W=600 H=550

# Ground: a soft fractal relief.
convert -size ${W}x${H} -seed 7 plasma:fractal -blur 0x12 -colorspace gray -auto-level -colorspace sRGB \
  +level-colors '#8fa468','#d6c89a' -type TrueColor -quality 85 "$out/SGF_Topo_Short.jpg"

# Rivers and highways are drawn on white, which the program keys out; counties, cities and the
# warnings carry their own transparency.
convert -size ${W}x${H} xc:white +antialias -fill none -stroke '#2f62c8' -strokewidth 2 \
  -draw "path 'M 0,120 C 90,140 150,90 230,130 S 360,210 420,190 S 540,120 600,150'" \
  -draw "path 'M 120,550 C 160,470 220,500 260,430 S 350,380 380,330 S 400,250 420,190'" \
  -draw "path 'M 600,420 C 540,430 500,380 450,400 S 380,460 330,470'" \
  +dither -colors 8 "$out/SGF_Rivers_Short.gif"

counties=()
for x in 45 130 205 290 370 455 530; do
  counties+=(-draw "polyline $x,0 $((x + 6)),140 $((x - 4)),300 $((x + 5)),420 $x,550")
done
for y in 60 150 235 320 405 490; do
  counties+=(-draw "polyline 0,$y 200,$((y + 5)) 400,$((y - 4)) 600,$y")
done
convert -size ${W}x${H} xc:none +antialias -fill none -stroke '#6e6e6e' -strokewidth 1 \
  "${counties[@]}" "$out/SGF_County_Short.gif"

convert -size ${W}x${H} xc:white +antialias -fill none \
  -stroke '#c81e1e' -strokewidth 3 -draw "polyline 0,345 60,330 180,300 300,275 430,215 560,140 600,118" \
  -stroke '#a0282d' -strokewidth 2 -draw "polyline 300,0 295,150 300,275 318,380 330,470 345,550" \
  -draw "polyline 0,282 150,280 300,275 450,268 600,272" \
  +dither -colors 8 "$out/SGF_Highways_Short.gif"

cities=()
for c in "Springfield 300 275" "Branson 330 470" "Joplin 60 330" "Lebanon 450 200" "Bolivar 270 150" \
  "Rolla 556 140" "West Plains 505 470" "Nevada 90 160"; do
  name=${c% * *} xy=${c#* * }
  [ "$name" = "West Plains" ] || xy=${c#* }
  x=${xy% *} y=${xy#* }
  cities+=(-draw "rectangle $((x - 3)),$((y - 3)) $((x + 3)),$((y + 3))")
  cities+=(-draw "text $((x + 6)),$((y - 5)) '$name'")
done
convert -size ${W}x${H} xc:none +antialias -font "$font" -pointsize 12 -stroke none -fill '#1e1e1e' \
  "${cities[@]}" "$out/SGF_City_Short.gif"

# The flood warning in force in the live set's alert: its area outlined in the warnings' green.
convert -size ${W}x${H} xc:none +antialias -fill none -stroke '#00ff00' -strokewidth 2 \
  -draw "polygon 340,170 455,150 470,230 395,262 350,240" "$out/SGF_Warnings_0.gif"

# Storm cells in the radar's colours (light to heavy), moving north-east by frame.
draws=()
cell() { # x y size
  local x=$1 y=$2 s=$3
  draws+=(-fill '#04e904' -draw "ellipse $x,$y $((s * 2)),$((s + s / 2)) 0,360")
  draws+=(-fill '#fdf802' -draw "ellipse $((x + s / 4)),$y $s,$((s * 3 / 4)) 0,360")
  draws+=(-fill '#fd0000' -draw "ellipse $((x + s / 3)),$((y - s / 8)) $((s / 3)),$((s / 4)) 0,360")
}
frame() { # index background destination, then x y size of each cell
  local i=$1 background=$2 dest=$3
  shift 3
  draws=()
  while [ $# -ge 3 ]; do
    cell $(($1 + 14 * i)) $(($2 - 5 * i)) "$3"
    shift 3
  done
  convert "$background" +antialias -stroke none "${draws[@]}" "$dest"
}
convert -size ${W}x${H} xc:none "$out/canvas.miff"
for i in 0 1 2 3 4; do
  frame $i "$out/canvas.miff" "$out/SGF_frame$i.gif" 170 330 34 230 360 22 120 250 18 380 410 26
done
rm -f "$out/canvas.miff"

# AccuWeather's state picture of Colorado: ground, state line, cities and the cells in one picture;
# the animated form has the five steps.
aw=400 ah=300
convert -size ${aw}x${ah} -seed 11 plasma:fractal -blur 0x10 -colorspace gray -auto-level -colorspace sRGB \
  +level-colors '#9aa86e','#d8c89a' +dither -colors 24 \
  +antialias -fill none -stroke '#505050' -strokewidth 2 -draw "rectangle 20,30 380,270" \
  -stroke none -fill '#1e1e1e' -font "$font" -pointsize 11 \
  -draw "rectangle 197,117 201,121" -draw "text 204,115 'Denver'" \
  -draw "rectangle 171,109 175,113" -draw "text 112,107 'Winter Park'" \
  -draw "rectangle 207,183 211,187" -draw "text 214,181 'Pueblo'" \
  -draw "rectangle 79,160 83,164" -draw "text 86,158 'Grand Junction'" \
  "$out/co-map.miff"
acu=()
for i in 0 1 2 3 4; do
  frame $i "$out/co-map.miff" "$out/CO_$i.gif" 110 150 20 160 180 14 250 80 16
  acu+=("$out/CO_$i.gif")
done
convert -delay 50 -loop 0 "${acu[@]}" "$out/inmasirCO_.gif"
mv "$out/CO_4.gif" "$out/inmsirCO_.gif"
rm -f "$out"/CO_[0-3].gif "$out/co-map.miff"
