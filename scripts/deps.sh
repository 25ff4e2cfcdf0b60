#!/usr/bin/env bash
# Installs the Debian packages a purpose needs; skips what is already there.
#
#   bash scripts/deps.sh run       building and running the programs (scripts/run)
#   bash scripts/deps.sh package   that, plus what making and checking the .deb files needs (scripts/package)
#   bash scripts/deps.sh test      all of that, plus what only the tests and the Windows build need
#   bash scripts/deps.sh           the same as test
#
# One package a line, in the list of its purpose, so additions merge easily.
set -euo pipefail

# Building and running the programs.
run_packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  qt6-base-dev
  libgl-dev
  libmodbus-dev
  libcli11-dev
  nlohmann-json3-dev
  fonts-wqy-microhei
)

# Making and checking the Debian packages.
package_packages=(
  help2man
  lintian
  desktop-file-utils
)

# Only the tests, benchmarks, fuzzing and the Windows build (its zip and installer too).
test_packages=(
  libgtest-dev
  libgmock-dev
  qt6-svg-dev
  googletest
  libbenchmark-dev
  clang
  libclang-rt-14-dev
  xvfb
  xauth
  fonts-dejavu-core
  g++-mingw-w64-x86-64-posix
  mingw-w64
  wine
  wine64
  nsis
  socat
  groff-base
  zsh
  mbpoll
)

purpose=${1:-test}
case $purpose in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "scripts/deps.sh: unknown purpose '$purpose' (run, package or test)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
