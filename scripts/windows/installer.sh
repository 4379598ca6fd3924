#!/usr/bin/env bash
# Makes the Windows installer: builds the programs for Windows (build.sh), gathers them with every
# DLL, Qt plugin and translation they need into one folder, and makes an NSIS setup.exe of it.
#
#   scripts/windows/installer.sh      prints the path of build-windows/tkx40-setup-VERSION.exe
#
# Extra arguments go to build.sh (and through it to CMake's configure step).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TKX40_ROOT=$root
source "$root/scripts/setup.sh"
tkx40_install_packages "${TKX40_INSTALLER_PACKAGES[@]}" >&2

build=${TKX40_WINDOWS_BUILD_DIR:-$root/build-windows}
export TKX40_WINDOWS_BUILD_DIR=$build
"$root/scripts/windows/build.sh" "$@" >&2
qt=$("$root/scripts/windows/build-qt.sh")
version=$(sed -n 's/^project(tkx40 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage/plugins/platforms" "$stage/plugins/styles" "$stage/translations"
# The programs. tkx40ctl finds its print helper beside itself, as in the build tree.
for program in tkx40cfg tkx40ctl tkx40ctl-print; do
  if [ -f "$build/src/$program.exe" ]; then
    cp "$build/src/$program.exe" "$stage/"
  fi
done
x86_64-w64-mingw32-strip "$stage"/*.exe
# tkx40ctl's message catalogues, where it looks beside itself.
cp -r "$build/share" "$stage/"
# Qt's plugins: the Windows platform and Windows' own look. Where Qt looks for them and for its
# translations, relative to the programs' folder.
cp "$qt/plugins/platforms/qwindows.dll" "$stage/plugins/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/plugins/styles/"
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$stage/qt.conf"

# Every DLL the programs and plugins import, found among Qt's and the compiler's (Windows' own
# DLLs are on every Windows and are not found there), and what those import in turn.
dll_dirs=("$qt/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
pending=("$stage"/*.exe "$stage"/plugins/*/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r dll; do
    [ -f "$stage/$dll" ] && continue
    for dir in "${dll_dirs[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/$dll"
        pending+=("$stage/$dll")
        break
      fi
    done
  done < <(imports "$file")
done

# What the uninstaller takes away: every installed file, then each folder, the deepest first.
installed=$build/installed-files.nsh
(
  cd "$stage"
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
) >"$installed"

setup=$build/tkx40-setup-$version.exe
makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DSTAGE=$stage" "-DOUTFILE=$setup" \
  "-DICON=$build/src/icons/tkx40cfg.ico" "-DINSTALLED=$installed" \
  "$root/scripts/windows/installer.nsi" >&2
echo "$setup"
