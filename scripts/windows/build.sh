#!/usr/bin/env bash
# Builds the configurator for 64-bit Windows with the project's CMake and the MinGW-w64 toolchain
# file, into build-windows/ (TKX40_WINDOWS_BUILD_DIR chooses another folder). Extra arguments go to
# CMake's configure step.
#
#   scripts/windows/build.sh            the programs, with Qt for Windows (built once, cached)
#   scripts/windows/build.sh --test     the same, then every test under Wine
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TKX40_ROOT=$root
source "$root/scripts/setup.sh"

run_tests=
if [ "${1:-}" = "--test" ]; then
  run_tests=1
  shift
fi
tkx40_install_packages "${TKX40_WINDOWS_PACKAGES[@]}" "${TKX40_WINE_PACKAGES[@]}"
build=${TKX40_WINDOWS_BUILD_DIR:-$root/build-windows}
source "$root/scripts/windows/wine-env.sh"

gui=(-DTKX40_GUI=OFF)
if [ -z "${TKX40_WINDOWS_NO_QT:-}" ]; then
  qt=$("$root/scripts/windows/build-qt.sh")
  gui=(-DTKX40_GUI=ON "-DTKX40_WINDOWS_QT=$qt")
  # Build tools of the project that use Qt (the icon's pixels) run under Wine with Qt's DLLs.
  export WINEPATH="$WINEPATH;$qt/bin"
fi
werror=OFF
[ -n "${TKX40_WERROR:-}" ] && werror=ON
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine -DBUILD_TESTING=ON "-DTKX40_WERROR=$werror" \
  "${gui[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
if [ -n "$run_tests" ]; then
  cd "$build"
  ctest --output-on-failure --parallel "$(nproc)"
fi
