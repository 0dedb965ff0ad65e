#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix, then the installed executable run
# headless for one race from a folder of its own, without the source tree's hints in the
# environment. It must find its content under the prefix, write only into its data folder, and
# the prefix must carry the desktop entry and the icon.
#   installed_game_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/elsewhere"
prefix=$work/prefix
data=$work/data

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/nitroloop" ] || fail "no bin/nitroloop under the prefix"
desktop=$prefix/share/applications/nitroloop.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx "Exec=\"$prefix/bin/nitroloop\"" "$desktop" || fail "the desktop entry does not start the installed game: $(grep Exec "$desktop")"
grep -qx 'Icon=nitroloop' "$desktop" || fail "the desktop entry names no icon"
icon=$prefix/share/icons/hicolor/256x256/apps/nitroloop.png
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
[ ! -e "$prefix/share/nitroloop/content/recipes" ] || fail "the content sources were installed"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf NotoSansThai-Regular.ttf NotoSansThai-Bold.ttf wqy-microhei.ttc; do
  [ -s "$prefix/share/nitroloop/fonts/$font" ] || fail "the game's font $font was not installed"
done

cd "$work/elsewhere"
env -u NL_SOURCE_DIR -u NL_CONTENT_DIR -u NL_RESOURCES_DIR HOME="$work/home" \
  "$prefix/bin/nitroloop" --headless --autopilot --races 1 --fixed-dt --seed 1 --data-dir "$data" > "$work/game.out" 2>&1 \
  || { tail -40 "$work/game.out"; fail "the installed game did not finish its race"; }
grep -q "content: $prefix/share/nitroloop/content\$" "$work/game.out" || { grep 'content' "$work/game.out" | head; fail "the content was not the installed one"; }
grep -q "and 1 finished races" "$work/game.out" || fail "no race finished"
grep -q "fonts: $prefix/share/nitroloop/fonts/DejaVuSans.ttf" "$work/game.out" || { grep 'ont' "$work/game.out" | head; fail "the fonts were not the installed ones"; }
[ -s "$data/prefs.db" ] && [ -s "$data/analytics.jsonl" ] || fail "nothing saved in the data folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into its working folder: $(ls -A "$work/elsewhere")"
[ ! -e "$work/home" ] || fail "the game wrote under HOME: $(find "$work/home" | head)"

# A copy of the prefix moved elsewhere finds the content beside its own executable; and
# --content-dir is the content folder it reads.
cp -r "$prefix" "$work/moved"
env -u NL_SOURCE_DIR -u NL_CONTENT_DIR "$work/moved/bin/nitroloop" --headless --autopilot --races 1 --fixed-dt --seed 1 \
  --data-dir "$work/data2" > "$work/moved.out" 2>&1 || fail "the moved game did not run"
grep -q "content: $work/moved/share/nitroloop/content\$" "$work/moved.out" || fail "the moved game read other content"
if "$work/moved/bin/nitroloop" --headless --races 1 --data-dir "$work/data3" --content-dir "$work/nowhere" > "$work/nowhere.out" 2>&1; then
  fail "the game started without content"
fi
grep -q "the game's content cannot be read: .*$work/nowhere" "$work/nowhere.out" || { cat "$work/nowhere.out"; fail "no clear line for missing content"; }
echo "installed game: OK"
