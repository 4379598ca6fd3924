# Shared set-up of ./run and ./test: installs the Debian packages that are missing, then configures
# and builds into a build folder. Sourced, not run.

# Debian packages the project needs to build, run and test (qt6-translations-l10n: Qt's own
# dialog texts in Russian; librsvg2-bin: rsvg-convert renders the icon's sizes; libgcrypt: the
# tests' reference implementation of the block cipher; poppler-utils: pdftotext reads the printed
# sheet back; libfontconfig-dev, libxcb1-dev: the window reads the font setup it remembers its
# caption fittings under; gettext: msgfmt compiles the command line's translations).
TKX40_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n fonts-liberation librsvg2-bin libfontconfig-dev libxcb1-dev
  libgtest-dev libgmock-dev libgcrypt20-dev
  poppler-utils gettext
)
# Only for the tests (./test): a virtual X display and the accessibility bus (AT-SPI) with its
# Python client, to drive the window as a screen reader does; bash-completion, which the
# completion of tkx40ctl is tried in; locales (the sources localedef makes the tests' locales
# from) and libc-l10n (the C library's own messages, the system's reasons, in Russian).
TKX40_TEST_PACKAGES=(
  xvfb xauth dbus at-spi2-core python3-pyatspi bash-completion locales libc-l10n
)
# Only for the Windows build (scripts/windows/): the MinGW-w64 cross compiler, what fetching and
# unpacking Debian's qt6-base source needs, and the host Qt tools that the Windows Qt uses.
TKX40_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix dpkg-dev xz-utils cmake ninja-build qt6-base-dev qt6-base-dev-tools
  icoutils
)
# Only for running the Windows build (scripts/windows/build.sh --test): Wine, GoogleTest's source
# to compile for Windows, a virtual display for the tests on a console, and the metric twins that
# stand in for Windows' Arial and Courier New (scripts/windows/wine-env.sh).
TKX40_WINE_PACKAGES=(wine wine64 googletest xvfb xauth fonts-liberation)
# Only for the Windows installer (scripts/windows/installer.sh) and its test under Wine: NSIS, Qt's
# Russian texts, the DLL lister, and a window driver for the test.
TKX40_INSTALLER_PACKAGES=(nsis qt6-translations-l10n binutils-mingw-w64-x86-64 xdotool)
# Only for the fuzz targets (fuzz/run) and the benchmarks (bench/run; xvfb: the X server their
# windows are shown on).
TKX40_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
TKX40_BENCH_PACKAGES=(libbenchmark-dev libgcrypt20-dev xvfb)
# Only for the end-to-end print on a CUPS server of its own (tests/cups/print-on-cups.sh).
TKX40_CUPS_PACKAGES=(cups printer-driver-cups-pdf poppler-utils)
# Only for the Debian package test (tests/package/install-in-chroot.sh): packaging, the checkers of
# desktop entry, metainfo, MIME type, manual pages and package, and the fresh Debian 12 chroot.
TKX40_PACKAGE_TEST_PACKAGES=(
  dpkg-dev fakeroot file
  desktop-file-utils appstream libxml2-utils mandoc groff-base bash-completion lintian
  debootstrap
)

tkx40_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: these packages are missing and there is no sudo to install them: ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
}

# tkx40_configure BUILD_DIR [cmake options...]: configures (quickly again when nothing changed).
# Warnings are errors when TKX40_WERROR is set.
tkx40_configure() {
  local dir=$1
  shift
  local werror=OFF
  [ -n "${TKX40_WERROR:-}" ] && werror=ON
  local generator=()
  [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  cmake -S "$TKX40_ROOT" -B "$dir" "${generator[@]}" -DTKX40_WERROR=$werror "$@" >/dev/null
}
