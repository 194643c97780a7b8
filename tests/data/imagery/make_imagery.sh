#!/bin/sh
# Makes the radar frames, map layers and satellite pictures of the imagery tests with ImageMagick
# (no outside source): tiny 64 x 48 pictures whose colours the tests look for.
set -e
cd "$(dirname "$0")"
mkdir -p nws/RadarImg/NCR/KXYZ nws/Overlays/Topo/Short nws/Overlays/Rivers/Short nws/Overlays/County/Short \
         nws/Overlays/Highways/Short nws/Overlays/Cities/Short nws/Warnings/Short acu/nx_mosaic_400x300_public/sir acu/sat_mosaic_640x480_public/ei frames
S=64x48
# Radar frames: a green echo on a transparent screen, moving right frame by frame.
for k in 0 1 2 3 4; do
  x=$((4 + k * 10))
  convert +antialias -size $S xc:none -fill 'rgb(0,200,0)' -draw "rectangle $x,16 $((x + 9)),27" frames/frame$k.gif
done
cp frames/frame0.gif nws/RadarImg/NCR/KXYZ_NCR_0.gif
# The recent frames live in the site's own folder.
cp frames/frame1.gif nws/RadarImg/NCR/KXYZ/KXYZ_20081009_1900_N0R.gif
cp frames/frame2.gif nws/RadarImg/NCR/KXYZ/KXYZ_20081009_1910_N0R.gif
# A true-colour PNG frame: white ground (the key colour) and a red square.
convert +antialias -size $S xc:white -fill 'rgb(255,0,0)' -draw 'rectangle 20,12 43,35' PNG24:frames/square.png
# An animated radar loop of three frames, 200 ms each.
convert +antialias -size $S -delay 20 xc:'rgb(255,0,0)' xc:'rgb(0,255,0)' xc:'rgb(0,0,255)' -loop 0 frames/loop.gif
# Map layers of the site KXYZ.
convert +antialias -size $S xc:'rgb(210,180,140)' -quality 95 nws/Overlays/Topo/Short/KXYZ_Topo_Short.jpg
convert +antialias -size $S xc:white -fill 'rgb(0,0,255)' -draw 'line 0,40 63,40' nws/Overlays/Rivers/Short/KXYZ_Rivers_Short.gif
convert +antialias -size $S xc:none -fill 'rgb(128,128,128)' -draw 'line 32,0 32,47' nws/Overlays/County/Short/KXYZ_County_Short.gif
# Highways: a red road and a noisy strip, so that the file is larger than 1024 bytes.
convert +antialias -size $S xc:white -fill 'rgb(255,0,0)' -draw 'line 0,5 63,5' \
  \( -size 64x12 xc: +noise Random -colors 64 \) -geometry +0+8 -composite nws/Overlays/Highways/Short/KXYZ_Highways_Short.gif
convert +antialias -size $S xc:none -fill 'rgb(255,255,0)' -draw 'rectangle 50,2 53,5' nws/Overlays/Cities/Short/KXYZ_City_Short.gif
# Warnings: an orange box on a transparent screen with a noisy corner (larger than 1024 bytes).
convert +antialias -size $S xc:none -fill 'rgb(255,128,0)' -draw 'rectangle 2,44 8,46' \
  \( -size 24x20 xc: +noise Random -colors 64 \) -geometry +40+28 -composite nws/Warnings/Short/KXYZ_Warnings_0.gif
# Site KSML: a highways file of at most 1024 bytes (never drawn).
convert +antialias -size $S xc:white -fill 'rgb(255,0,0)' -draw 'line 0,5 63,5' nws/Overlays/Highways/Short/KSML_Highways_Short.gif
# AccuWeather, in the folders of the image-set rows' addresses: a state radar picture (GIF), its
# animated form (two frames) and the US satellite picture (JPEG).
R=acu/nx_mosaic_400x300_public/sir
convert +antialias -size $S xc:'rgb(0,0,128)' -fill 'rgb(0,255,255)' -draw 'rectangle 10,10 20,20' $R/inmsirPA_.gif
convert +antialias -size $S -delay 20 xc:'rgb(0,0,128)' xc:'rgb(0,255,255)' -loop 0 $R/inmasirPA_.gif
convert +antialias -size $S xc:'rgb(40,40,40)' -quality 95 acu/sat_mosaic_640x480_public/ei/iseus.jpg
