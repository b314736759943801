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

# nb_build [target...]: the named targets, or everything (tests, benches and tools too), into
# $nb_build_dir with the extra cmake options in nb_cmake_options (scripts/test --sanitize sets both).
nb_build_dir="$nb_root/build"
nb_cmake_options=()
nb_build() {
  cmake -S "$nb_root" -B "$nb_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${nb_cmake_options[@]}" >/dev/null
  cmake --build "$nb_build_dir" --parallel "$(nproc)" ${1:+--target "$@"}
}
