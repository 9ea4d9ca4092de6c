#!/usr/bin/env bash
# Starts several copies of the game together on one fresh settings file, round after round, and
# checks that the file lost nothing: every key each copy wrote is there, and each best (the gem
# counts of five levels, Endless' best score) is the highest any copy offered.
#
#   tests/store_race.sh BUILD_DIR ROUNDS COPIES [GAMES]
#
# COPIES settings_racer processes (tests/tools/settings_racer.cc) each finish five levels and an
# Endless run through the game's store operations; GAMES more copies (default 1) are the game
# itself, `tiderun --headless --no-draw --scene Endless`, whose run without input ends with a
# score fixed by its seed (found first by playing each seed alone). Prints one line per round
# that went wrong and a closing line "N passed, N failed" (rounds); exits 1 if any failed.
set -euo pipefail

build="${1:?usage: store_race.sh BUILD_DIR ROUNDS COPIES [GAMES]}"
rounds="${2:?rounds}"
copies="${3:?copies}"
games="${4:-1}"
racer="$build/settings_racer"
game="$build/tiderun"
# Enough frames for a run without input to end (it does after about five seconds of game time).
frames=1200

work="$(mktemp -d "${TMPDIR:-/tmp}/tiderun-store-race-XXXXXX")"
trap 'rm -rf "$work"' EXIT

play_game() {  # STORE SEED
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$game" --headless --no-draw --scene Endless --frames "$frames" --prefs "$1" --seed "$2" > /dev/null
}

# Each game seed's score, from a run alone on a file of its own.
declare -A game_score
for ((g = 0; g < games; ++g)); do
  seed=$((1000 + g))
  play_game "$work/alone-$seed.sqlite" "$seed"
  game_score[$seed]="$("$racer" read "$work/alone-$seed.sqlite" float maxscore)"
done

passed=0
failed=0
for ((round = 0; round < rounds; ++round)); do
  dir="$work/round-$round"
  mkdir "$dir"
  store="$dir/settings.sqlite"
  # Far enough ahead that every copy has been started and waits for the same moment.
  start=$(($(date +%s%3N) + 150 + 20 * copies))
  pids=()
  for ((c = 0; c < copies; ++c)); do
    "$racer" play "$store" $((round * 100 + c)) "$start" > "$dir/racer-$c.out" 2> "$dir/racer-$c.err" &
    pids+=($!)
  done
  for ((g = 0; g < games; ++g)); do
    seed=$((1000 + g))
    wait_ms=$((start - $(date +%s%3N)))
    ((wait_ms > 0)) || wait_ms=0
    (sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))" && play_game "$store" "$seed") \
      2> "$dir/game-$g.err" &
    pids+=($!)
    echo "offer float maxscore ${game_score[$seed]}" >> "$dir/games.out"
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=$?; done
  problems=""
  [[ $status -eq 0 ]] || problems+=" a copy exited with $status;"
  if grep -h . "$dir"/*.err > "$dir/errors" 2> /dev/null; then problems+=" $(head -c 300 "$dir/errors");"; fi
  if ! cat "$dir"/*.out | "$racer" check "$store" > "$dir/check" 2>&1; then
    problems+=" $(grep -v 'keys checked' "$dir/check" | tr '\n' ' ')"
  fi
  if [[ -z "$problems" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "round $round:$problems"
  fi
  rm -rf "$dir"
done
echo "store race: $copies copies and $games games on one file, $rounds rounds"
echo "rounds: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
