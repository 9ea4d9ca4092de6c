#!/usr/bin/env bash
# Side by side, in the same minutes: the windowed CPU and frame rate of one or more tiderun
# binaries on the water level and Endless, and of SuperTux 0.6.3 (Debian's supertux) in one of
# its own levels as the peer, on every core and pinned to two, five rounds.
#   tools/windowed/compare.sh TIDERUN_BINARY...
# Needs xvfb, xdotool and supertux (apt-get install xvfb xdotool supertux); starts its own Xvfb.
# Print the medians with: tools/windowed/medians.py < the output
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
Xvfb :97 -screen 0 1400x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
export DISPLAY=:97 HOME="$work"
sleep 1
peer=(/usr/games/supertux2 -w -g 720x1200 --renderer sdl --disable-sound --disable-music
      /usr/share/games/supertux2/levels/world1/between_glaciers.stl)
for round in 1 2 3 4 5; do
  for cpus in all 0,1; do
    echo "round $round, $(uptime | sed 's/.*load/load/')"
    for binary in "$@"; do
      name="$(basename "$(dirname "$(dirname "$binary")")")"
      "$here/measure.sh" "$name-water-$cpus" "$cpus" 8 -- "$binary" --scene UnderWaterKingdomLevel1 --prefs "$work/p.db"
      "$here/measure.sh" "$name-endless-$cpus" "$cpus" 8 -- "$binary" --scene Endless --prefs "$work/p.db"
    done
    CLICK_TO_START=1 "$here/measure.sh" "supertux-$cpus" "$cpus" 8 -- "${peer[@]}"
  done
done
