#!/usr/bin/env bash
# Installs the built game to a temporary prefix, moves the prefix somewhere else and plays the
# moved copy headless from a third folder: the game must find its content relative to itself,
# and nothing of the source tree may be compiled into it.
#   tests/install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/installed" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }
mv "$work/installed" "$work/moved"
prefix="$work/moved"
game="$prefix/bin/tiderun"

[ -x "$game" ] || fail "no program at bin/tiderun"
[ -f "$prefix/share/tiderun/content/scenes/build_list.json" ] || fail "no build list in share/tiderun/content"
[ ! -e "$prefix/share/tiderun/content/scenes/test" ] || fail "the test scenes were installed"
grep -q '^Exec=tiderun$' "$prefix/share/applications/tiderun.desktop" || fail "no .desktop file starting tiderun"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/tiderun.svg" || fail "no SVG icon"
if grep -q -F "$source/content" "$game"; then fail "the program names the source content folder $source/content"; fi

mkdir "$work/elsewhere"
cd "$work/elsewhere"
status=0
"$game" --headless --frames 90 --scene Endless --prefs "$work/prefs.sqlite" --screenshot "$work/shot.png" \
  > "$work/out.txt" 2> "$work/err.txt" || status=$?
[ "$status" -eq 0 ] || { cat "$work/err.txt" >&2; fail "the moved game exited with $status"; }
[ ! -s "$work/err.txt" ] || { cat "$work/err.txt" >&2; fail "the moved game warned"; }
[ "$(head -c 4 "$work/shot.png" | tail -c 3)" = "PNG" ] || fail "no screenshot from the moved game"
[ -f "$work/prefs.sqlite" ] || fail "the moved game kept no settings store"

# Without its content the moved game refuses to start and says where it looked.
mv "$prefix/share/tiderun/content" "$work/content-away"
status=0
"$game" --headless --frames 1 --prefs "$work/prefs.sqlite" 2> "$work/err.txt" > /dev/null || status=$?
[ "$status" -eq 2 ] || fail "a game without content exited with $status, not 2"
grep -q "share/tiderun/content" "$work/err.txt" || { cat "$work/err.txt" >&2; fail "the refusal does not say where it looked"; }
echo "install test: 1 passed, 0 failed"
