#!/usr/bin/env bash
# Builds Qt for Windows (x86_64-w64-mingw32) from Debian's own qt6-base source, the same version
# as the host's Qt, and installs it into a cache folder outside the checkout. A cache whose
# recipe (this script and the toolchain file) has not changed is reused as it is.
#
#   scripts/windows/build-qt.sh          prints the installed Qt's folder (building it if needed)
#
# TKX40_WINDOWS_CACHE chooses the cache folder (default ~/.cache/tkx40-windows).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TKX40_ROOT=$root
source "$root/scripts/setup.sh"

cache=${TKX40_WINDOWS_CACHE:-$HOME/.cache/tkx40-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
recipe=$(cat "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -c1-16)
prefix=$cache/qt6-$recipe
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The cross compiler, the host Qt whose tools (moc, rcc, uic) the Windows build runs, and what
# fetching and unpacking a Debian source needs.
tkx40_install_packages "${TKX40_WINDOWS_PACKAGES[@]}" >&2

work=$cache/work-$recipe
rm -rf "$work"
mkdir -p "$work"

# Debian's qt6-base source, fetched through a private apt configuration: a deb-src entry for the
# mirror the system already uses, with lists of its own, so the system's sources stay as they are.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
mirror=$(grep -hoE '^(URIs:|deb) +https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list \
  /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
  grep -oE 'https?://[^ ]+' | head -n1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
echo "deb-src $mirror bookworm main" >"$apt_dir/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
)
apt-get "${apt_options[@]}" update -qq >&2
(cd "$work" && apt-get "${apt_options[@]}" source --download-only -qq "qt6-base=$(
  dpkg-query -W -f='${Version}' qt6-base-dev)" >&2)
tar -C "$work" -xf "$work"/qt6-base_*.orig.tar.xz
source_dir=$(find "$work" -maxdepth 1 -type d -name 'qtbase-*' | head -n1)

# Only what the configurator uses: Core, Gui, Widgets, PrintSupport and Test, with the windows
# and offscreen platform plugins. Every flag that is not Qt's default, and why:
#   QT_HOST_PATH, QT_HOST_PATH_CMAKE_DIR  the host's Qt 6.4.2 supplies moc, rcc and uic
#   QT_BUILD_EXAMPLES, QT_BUILD_TESTS     not needed, and they double the build
#   FEATURE_sql, network, dbus, concurrent  modules the program does not use
#   FEATURE_opengl=OFF                    the window draws with the raster engine only
#   FEATURE_dynamicgl=OFF                 with OpenGL off, 6.4.2's qwindowswindow.cpp still
#                                         compiles isSoftwareGl() under dynamicgl and fails
#   FEATURE_tabletevent=OFF               Debian's source leaves out wintab.h
#   FEATURE_system_*=OFF                  Qt's bundled zlib, pcre2, harfbuzz, freetype, libpng and
#                                         libjpeg: there are no Windows builds of them to link
cmake -S "$source_dir" -B "$work/build" -G Ninja >&2 \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF
cmake --build "$work/build" --parallel "$(nproc)" >&2
cmake --install "$work/build" >&2
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
