#!/usr/bin/env bash
# Windowed CPU and frame rate of one SDL game, measured under the X display in $DISPLAY (Xvfb):
#   tools/windowed/measure.sh LABEL CPUS SECONDS -- COMMAND...
# CPUS is "all" or a taskset list such as 0,1. After a few seconds of start-up it reads the
# game's CPU time (all threads) and its shown frames over SECONDS, and prints
#   LABEL cpu/s C fps F xvfb/s X peakMB M
# CLICK_TO_START=1 clicks into the window and presses space first (a title card to dismiss).
# SETTLE=S waits S seconds of start-up instead of 4 (a Tiderun level left without input is caught
# 5 to 7 s in: its play is measured from about 1 s, for about 3 s).
# XVFB_PID names the X server whose CPU is counted; else the Xvfb serving $DISPLAY.
set -euo pipefail
label="$1"; cpus="$2"; seconds="$3"; shift 4
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shim="${PRESENT_COUNTER:-/tmp/tiderun-present-counter.so}"
[ -f "$shim" ] || cc -O2 -shared -fPIC -o "$shim" "$here/present_counter.c" -ldl
log="$(mktemp)"
pin=()
[ "$cpus" != all ] && pin=(taskset -c "$cpus")
ticks="$(getconf CLK_TCK)"
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }
settle="${SETTLE:-4}"
xvfb="${XVFB_PID:-$(pgrep -n -f "^Xvfb ${DISPLAY:-:0}( |\$)" || true)}"
LD_PRELOAD="$shim" PRESENT_LOG="$log" "${pin[@]}" "$@" >/dev/null 2>&1 &
game=$!
if [ -n "${CLICK_TO_START:-}" ]; then
  sleep 4
  window="$(xdotool search --pid "$game" | tail -1)"
  xdotool mousemove --window "$window" 100 100 click 1
  sleep 0.3; xdotool keydown space; sleep 0.2; xdotool keyup space; sleep 2
fi
sleep "$settle"
c0="$(cpu_of "$game")"; x0="$( [ -n "$xvfb" ] && cpu_of "$xvfb" || echo 0)"; t0="$(date +%s.%N)"
sleep "$seconds"
c1="$(cpu_of "$game")"; x1="$( [ -n "$xvfb" ] && cpu_of "$xvfb" || echo 0)"; t1="$(date +%s.%N)"
peak="$(awk '/VmHWM/ {print $2}' "/proc/$game/status")"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
awk -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v hz="$ticks" -v peak="$peak" \
    -v label="$label" '$1 >= t0 && $1 <= t1 {n++}
  END {d = t1 - t0; printf "%s cpu/s %.3f fps %.1f xvfb/s %.3f peakMB %.0f\n", label, (c1 - c0) / hz / d, n / d,
       (x1 - x0) / hz / d, peak / 1024}' "$log"
rm -f "$log"
