# Shared by scripts/run and scripts/test: install what is missing, then build (into build/ unless told).

nb_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

nb_install_packages() {
  local wanted missing=()
  wanted=$(grep -v '^\s*#' "$nb_root/scripts/packages.txt" | grep -v '^\s*$')
  for pkg in $wanted; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# nb_build [folder [cmake options...]]
nb_build() {
  local dir=${1:-$nb_root/build}
  [ $# -gt 0 ] && shift
  cmake -S "$nb_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}
