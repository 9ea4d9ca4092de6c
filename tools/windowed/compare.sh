#!/usr/bin/env bash
# Side by side, in the same minutes: the windowed CPU and frame rate of one or more tiderun
# binaries during play in the water level, a land level and Endless (the first seconds, before a
# character left without input is caught) and, as water-late, 9 to 14 s into the water level
# (where a character left without input has been caught, unless it was lucky), of the
# bare present loop (bare_present.c, the floor), and, where SuperTux 0.6.3 is installed
# (Debian's supertux), of its level as the peer at Tiderun's 450 x 750 and at 720 x 1200, on its
# default renderer and on its cheapest setting; on every core and pinned to two, five rounds (ROUNDS).
#   [ROUNDS=N] tools/windowed/compare.sh TIDERUN_BINARY...
# Needs xvfb, xdotool and libsdl2-dev; starts its own Xvfb on a display of its own.
# Print the medians with: tools/windowed/medians.py < the output
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
display=":97"
Xvfb "$display" -screen 0 1400x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
export DISPLAY="$display" HOME="$work" XVFB_PID="$xvfb"
sleep 1
cc -O2 -o "$work/bare_present" "$here/bare_present.c" $(sdl2-config --cflags --libs)
supertux=/usr/games/supertux2
level=/usr/share/games/supertux2/levels/world1/between_glaciers.stl
peer() { echo "$supertux" -w -g "$1" --renderer sdl --disable-sound --disable-music "$level"; }
for round in $(seq "${ROUNDS:-5}"); do
  for cpus in all 0,1; do
    echo "round $round, $(uptime | sed 's/.*load/load/')"
    "$here/measure.sh" "bare-$cpus" "$cpus" 8 -- "$work/bare_present" 450 750
    for binary in "$@"; do
      name="$(basename "$(dirname "$(dirname "$binary")")")"
      for scene in UnderWaterKingdomLevel1:water SunnyForestLevel1:land Endless:endless; do
        SETTLE=1 "$here/measure.sh" "$name-${scene#*:}-$cpus" "$cpus" 3 -- \
          "$binary" --scene "${scene%%:*}" --prefs "$work/p.db"
      done
      SETTLE=9 "$here/measure.sh" "$name-water-late-$cpus" "$cpus" 5 -- \
        "$binary" --scene UnderWaterKingdomLevel1 --prefs "$work/p.db"
    done
    if [ -x "$supertux" ]; then
      for size in 450x750 720x1200; do
        # shellcheck disable=SC2046
        CLICK_TO_START=1 "$here/measure.sh" "supertux-$size-default-$cpus" "$cpus" 8 -- $(peer "$size")
        # shellcheck disable=SC2046
        CLICK_TO_START=1 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
          "$here/measure.sh" "supertux-$size-cheapest-$cpus" "$cpus" 8 -- $(peer "$size")
      done
    fi
  done
done
