#!/usr/bin/env bash
# The phone's libmain started as SDL's activity starts it (nl_phone_launch), in a folder laid out
# as the APK's assets, with a fresh internal-storage folder; then what a phone would keep is
# checked: the log (logcat's lines and log.txt), the save, and with a JVM the host's calls and the
# device facts read through the activity.
#   phone_launch_test.sh LAUNCHER LIBMAIN ASSETS DATA [--jvm LIBJVM CLASSES] -- GAME ARGS...
# NL_LAUNCH_PREFIX runs the launcher through something (qemu-aarch64 -L SYSROOT).
set -uo pipefail
launcher=$1 libmain=$2 assets=$3 data=$4
shift 4
jvm=()
if [[ ${1:-} == --jvm ]]; then
  jvm=(--jvm "$2" "$3")
  shift 3
fi
[[ ${1:-} == -- ]] && shift

fail() { echo "phone launch test: FAILED: $*"; exit 1; }
rm -rf "$data" && mkdir -p "$data" || fail "cannot make $data"
out="$data.out"
# shellcheck disable=SC2086
(cd "$assets" && ${NL_LAUNCH_PREFIX:-} "$launcher" "${jvm[@]}" "$libmain" --internal-storage "$data" "$@") >"$out" 2>&1
code=$?
cat "$out"
[[ $code -eq 0 ]] || fail "the launcher answered $code"
grep -q '^SDL_main answered 0$' "$out" || fail "SDL_main did not answer 0"
log="$data/log.txt"
[[ -s $log ]] || fail "no log.txt in the internal storage"
grep -Eq 'stopped after [0-9]+ frames and 1 finished races' "$log" || fail "log.txt does not show the finished race"
grep -Eq '^I/NitroLoop: .*stopped after [0-9]+ frames and 1 finished races' "$out" || fail "logcat's lines do not show the finished race"
grep -q 'content: content$' "$log" || fail "the content was not read from the assets' relative paths"
[[ -s $data/prefs.db ]] || fail "no save (prefs.db) in the internal storage"
if [[ ${#jvm[@]} -gt 0 ]]; then
  grep -q 'the phone.s host is not reachable' "$log" && fail "the host bridge did not find the activity"
  # The activity double says 3 GiB: the boot's device class reads it through Java.
  grep -q '系统内存大小: 3072,' "$log" || fail "the device memory did not come from the activity"
  grep -Eq '^getInstance\(\) on ' "$out" || fail "the ad bridge was not reached"
  grep -Eq '^[a-zA-Z]+\(.*\) on SDLThread$' "$out" || fail "no host call from the game's thread"
else
  grep -q 'the phone.s host is not reachable' "$log" || fail "without a VM the missing host is not said"
fi
echo "phone launch test: passed"
