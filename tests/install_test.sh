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

# What a distribution ships beside the program: the licences, the third-party notes, the README,
# a manual page that reads cleanly and metainfo that AppStream's validator passes.
docs="$prefix/share/doc/tiderun"
for file in README.md LICENSE LICENSE.content THIRD-PARTY.md; do
  [ -s "$docs/$file" ] || fail "no $file in share/doc/tiderun"
done
grep -q '^MIT License' "$docs/LICENSE" || fail "share/doc/tiderun/LICENSE is not the MIT licence"
grep -q 'Attribution 4.0 International' "$docs/LICENSE.content" || fail "the content's licence is not CC BY 4.0"
grep -q 'Attribution 4.0 International' "$prefix/share/tiderun/content/LICENSE" || fail "the content goes without its licence"
for library in SDL2 SDL2_image SDL2_ttf SDL2_mixer FreeType Box2D glm nlohmann/json SQLite DejaVu; do
  grep -q -F "| $library " "$docs/THIRD-PARTY.md" || fail "THIRD-PARTY.md does not name $library"
done
page="$prefix/share/man/man6/tiderun.6"
[ -f "$page" ] || fail "no manual page in share/man/man6"
for heading in OPTIONS KEYS FILES ENVIRONMENT; do
  grep -q "^\.SH $heading" "$page" || fail "the manual page has no $heading section"
done
"$game" --help | grep -o -E -e '--[a-z-]+' | sort -u | while read -r option; do
  grep -q -F -e "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$page" || fail "the manual page does not tell of $option"
done
command -v groff > /dev/null || fail "groff is missing: tools/setup test installs Debian's groff-base package"
warnings="$(groff -man -Tutf8 -ww "$page" 2>&1 > /dev/null)"
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
metainfo="$prefix/share/metainfo/org.tiderun.Tiderun.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo in share/metainfo"
grep -q -F '<launchable type="desktop-id">tiderun.desktop</launchable>' "$metainfo" || fail "the metainfo names no desktop file"
grep -q -F "<release version=\"$("$game" --version | cut -d' ' -f2)\"" "$metainfo" || fail "the metainfo has no release of the game's version"
command -v appstreamcli > /dev/null || fail "appstreamcli is missing: tools/setup test installs Debian's appstream package"
appstreamcli validate --no-net "$metainfo" > "$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt" >&2; fail "appstreamcli rejects the metainfo"; }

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
