#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix, then the installed executable run
# headless for one race from a folder of its own, without the source tree's hints in the
# environment, started the way a desktop launcher starts it: the installed desktop entry's Exec
# line, with the prefix's bin/ on the PATH. It must find its content under the prefix, write only
# into its data folder, and the prefix must carry the icon. A copy of the prefix moved elsewhere
# is started through its own entry the same way.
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

# entry_argv ENTRY: the words of the entry's Exec line into ENTRY_ARGV, as a launcher splits them
# (double quotes group a word, backslash escapes inside them; field codes such as %U are dropped
# because the game is started without files).
entry_argv() {
  local exec_line word="" quoted=0 in_word=0 i c
  ENTRY_ARGV=()
  exec_line="$(grep -m1 '^Exec=' "$1")" || fail "no Exec line in $1"
  exec_line="${exec_line#Exec=}"
  for ((i = 0; i <= ${#exec_line}; i++)); do
    c="${exec_line:i:1}"
    if ((quoted)); then
      if [[ -z $c ]]; then fail "unbalanced quotes in the Exec line of $1"
      elif [[ $c == '\' ]]; then i=$((i + 1)); word+="${exec_line:i:1}"
      elif [[ $c == '"' ]]; then quoted=0
      else word+="$c"; fi
    elif [[ $c == '"' ]]; then quoted=1; in_word=1
    elif [[ $c == ' ' || -z $c ]]; then
      if ((in_word)) && [[ $word != %? ]]; then ENTRY_ARGV+=("$word"); fi
      word="" in_word=0
    else word+="$c"; in_word=1; fi
  done
}

# run_entry PREFIX OUT ARGS...: the prefix's desktop entry started with PREFIX/bin first on the
# PATH (where the entry's program must be found), from the working folder, with ARGS after it.
run_entry() {
  local prefix="$1" out="$2" path program
  shift 2
  local entry=$prefix/share/applications/nitroloop.desktop
  [ -f "$entry" ] || fail "no desktop entry under $prefix"
  entry_argv "$entry"
  local -a argv=("${ENTRY_ARGV[@]}")
  [ ${#argv[@]} -gt 0 ] || fail "the desktop entry's Exec line is empty"
  path="$prefix/bin:$PATH"
  program="$(PATH=$path command -v "${argv[0]}")" || fail "the entry's program '${argv[0]}' is not on the PATH"
  [ "$program" = "$prefix/bin/nitroloop" ] || fail "the entry starts $program, not the installed game"
  if grep -q '^TryExec=' "$entry"; then
    PATH=$path command -v "$(grep -m1 '^TryExec=' "$entry" | cut -d= -f2-)" > /dev/null || fail "the entry's TryExec is not found"
  fi
  env -u NL_SOURCE_DIR -u NL_CONTENT_DIR -u NL_RESOURCES_DIR HOME="$work/home" PATH="$path" \
    "${argv[@]}" "$@" > "$out" 2>&1
}
[ -x "$prefix/bin/nitroloop" ] || fail "no bin/nitroloop under the prefix"
desktop=$prefix/share/applications/nitroloop.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Icon=nitroloop' "$desktop" || fail "the desktop entry names no icon"
icon=$prefix/share/icons/hicolor/256x256/apps/nitroloop.png
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
[ ! -e "$prefix/share/nitroloop/content/recipes" ] || fail "the content sources were installed"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf NotoSansThai-Regular.ttf NotoSansThai-Bold.ttf wqy-microhei.ttc; do
  [ -s "$prefix/share/nitroloop/fonts/$font" ] || fail "the game's font $font was not installed"
done

cd "$work/elsewhere"
run_entry "$prefix" "$work/game.out" --headless --autopilot --races 1 --fixed-dt --seed 1 --data-dir "$data" \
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
run_entry "$work/moved" "$work/moved.out" --headless --autopilot --races 1 --fixed-dt --seed 1 --data-dir "$work/data2" \
  || { tail -40 "$work/moved.out"; fail "the moved game did not run from its entry"; }
grep -q "content: $work/moved/share/nitroloop/content\$" "$work/moved.out" || fail "the moved game read other content"
if "$work/moved/bin/nitroloop" --headless --races 1 --data-dir "$work/data3" --content-dir "$work/nowhere" > "$work/nowhere.out" 2>&1; then
  fail "the game started without content"
fi
grep -q "the game's content cannot be read: .*$work/nowhere" "$work/nowhere.out" || { cat "$work/nowhere.out"; fail "no clear line for missing content"; }
echo "installed game: OK"
