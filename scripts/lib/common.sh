# Shared by scripts/test, scripts/play and the passes under scripts/ci/: package check, the jobs
# setting, the configure/build steps and the step runner that keeps compiler output in log files.
NL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
NL_LOG_DIR="${NL_LOG_DIR:-$NL_ROOT/build/logs}"

nl_missing_packages() {
  local pkg missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done < "$NL_ROOT/scripts/lib/packages.txt"
  echo "${missing[@]:-}"
}

# Installs what is missing when running as root; otherwise prints the one line to run and stops.
nl_ensure_packages() {
  local missing
  missing="$(nl_missing_packages)"
  [[ -z "${missing// /}" ]] && return 0
  if [[ "$(id -u)" == 0 ]]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || { echo "apt-get update failed" >&2; exit 1; }
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null || { echo "apt-get install failed" >&2; exit 1; }
  else
    echo "Nitro Loop needs Debian packages that are not installed. Run:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    echo "then run this script again." >&2
    exit 1
  fi
}

# The number of parallel jobs for builds, test runs and fuzzing: NL_JOBS when set (by `-j N` on
# the scripts' command lines or in the environment), otherwise every core.
nl_set_jobs() {
  if [[ ! "$1" =~ ^[1-9][0-9]*$ ]]; then
    echo "The jobs setting must be a whole number of at least 1, not '$1'." >&2
    exit 2
  fi
  export NL_JOBS="$1"
}

nl_jobs() { echo "${NL_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# A bad NL_JOBS from the environment stops the script here rather than in the middle of a build.
[[ -z "${NL_JOBS:-}" ]] || nl_set_jobs "$NL_JOBS"

# nl_build DIR [cmake options...]
nl_build() {
  local dir="$1"; shift
  cmake -S "$NL_ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(nl_jobs)"
}

# Seconds as "42s" or "3m07s".
nl_duration() {
  local s="$1"
  if (( s < 60 )); then printf '%ds' "$s"; else printf '%dm%02ds' $((s / 60)) $((s % 60)); fi
}

NL_STEPS_RUN=0
NL_TESTS_RUN=0
NL_STEPS_START="$(date +%s)"

# nl_step NAME command...
# Runs one step of a script with its output in build/logs/NAME.log and prints a single line with
# the step's name and time (and, for test runs, how many tests passed). On failure it names the log,
# shows its last errors and stops the script with the command's status. NL_VERBOSE=1 also shows
# the output as it comes.
nl_step() {
  local name="$1"; shift
  local slug="${name//[^A-Za-z0-9._-]/-}"
  local log="$NL_LOG_DIR/$slug.log"
  mkdir -p "$NL_LOG_DIR"
  local start rc errexit=0
  start="$(date +%s)"
  [[ $- == *e* ]] && errexit=1
  printf '%-36s ' "$name"
  [[ "${NL_VERBOSE:-0}" == 1 ]] && echo
  # The command runs in a subshell with errexit on, so a failing line inside a shell function
  # fails the step; errexit is off out here only to read the status.
  set +e
  if [[ "${NL_VERBOSE:-0}" == 1 ]]; then
    ( set -e -o pipefail; "$@" ) 2>&1 | tee "$log"
    rc="${PIPESTATUS[0]}"
  else
    ( set -e -o pipefail; "$@" ) >"$log" 2>&1
    rc=$?
  fi
  (( errexit )) && set -e
  local took
  took="$(nl_duration $(( $(date +%s) - start )))"
  NL_STEPS_RUN=$((NL_STEPS_RUN + 1))
  if (( rc == 0 )); then
    local tests
    tests="$(grep -Eo '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 | grep -Eo '[0-9]+$' || true)"
    if [[ -n "$tests" ]]; then
      NL_TESTS_RUN=$((NL_TESTS_RUN + tests))
      printf '%8s  (%s tests)\n' "$took" "$tests"
    else
      printf '%8s\n' "$took"
    fi
    return 0
  fi
  printf '%8s  FAILED (status %d)\n' "$took" "$rc"
  echo "---- last errors in ${log#"$NL_ROOT"/}:" >&2
  nl_last_errors "$log" >&2
  echo "---- full output: $log" >&2
  exit "$rc"
}

# The lines of a log that tell what went wrong: compiler and linker errors, failed tests and their
# assertions, sanitizer reports; the log's tail when none of those are found.
nl_last_errors() {
  local log="$1" found
  found="$(grep -nE 'error:|: In (static |member )*function|required from here|Error [0-9]+$|undefined reference|CMake Error|\*\*\*(Failed|Timeout|Exception|Not Run)|\[  FAILED  \]|: Failure$|^[[:space:]]+[0-9]+ - .* \((Failed|Timeout|SEGFAULT|Subprocess aborted|Not Run)\)$|ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|^SUMMARY: |fatal:' "$log" \
    | tail -n 25 || true)"
  if [[ -n "$found" ]]; then
    echo "$found"
  else
    tail -n 25 "$log"
  fi
}

# The script's last line: how many steps (and tests) passed and the time they took together.
nl_steps_done() {
  local tests=""
  (( NL_TESTS_RUN > 0 )) && tests=" ($NL_TESTS_RUN tests)"
  echo "$NL_STEPS_RUN steps passed$tests in $(nl_duration $(( $(date +%s) - NL_STEPS_START ))) with $(nl_jobs) jobs (logs in ${NL_LOG_DIR#"$NL_ROOT"/}/)"
}
