# Shared by scripts/test and scripts/play: package check and the configure/build steps.
NL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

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

nl_jobs() { nproc 2>/dev/null || echo 2; }

# nl_build DIR [cmake options...]
nl_build() {
  local dir="$1"; shift
  cmake -S "$NL_ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(nl_jobs)"
}
