#!/usr/bin/env bash
# The Debian packages on a fresh Debian 12. From a configured build folder: builds the two .debs
# with CPack (tkx40ctl, the command line; tkx40cfg, the window), checks what each holds and
# depends on, installs the same rules into a staging tree and lints both (lint.sh), checks that no
# folder of the build is in their files and that a second build of the same sources in another
# folder gives the same bytes. Then, in a fresh debootstrap chroot of Debian 12 (bookworm): the
# command-line package alone (no Qt arrives, every command but print works, print names the package
# that brings it), then the window's package (print --pdf, the window offscreen, the missing display
# named, desktop entry, MIME type and its icon registered), each purged again leaving none of its
# files; last the upgrade from the single package tkx40 that both replace. Needs root for the
# chroot; where no chroot can be made the chroot part is skipped with a message saying why.
# Usage: tests/package/install-in-chroot.sh [BUILD_FOLDER]   (default: build)
# TKX40_SINGLE_PACKAGE=tkx40_VERSION_ARCH.deb upgrades from that package instead of a stand-in made
# from the staging tree with the single package's names and version.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$build/package-test
mirror=${TKX40_DEBIAN_MIRROR:-http://deb.debian.org/debian}
fixtures=$root/tests/fixtures
mkdir -p "$work"

step() { echo "-- $*"; }
die() {
  echo "package test: FAILED: $*" >&2
  exit 1
}
# The value of a variable in a build folder's CMake cache.
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# package_files DEB: the files (not folders) a .deb holds, as absolute paths.
package_files() { dpkg-deb --fsys-tarfile "$1" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' | sort; }

# packages FOLDER: builds and packages a configured build folder; prints the .debs it wrote.
packages() {
  rm -rf "$1/package"
  (cd "$1" && cpack -G DEB >"$1/cpack.log" 2>&1) || {
    cat "$1/cpack.log" >&2
    die "cpack in $1"
  }
  printf '%s\n' "$1"/package/*.deb
}

step "building and packaging (cpack -G DEB)"
cmake --build "$build" --parallel "$(nproc)" >/dev/null
mapfile -t debs < <(packages "$build")
[ ${#debs[@]} -eq 2 ] || die "expected two .debs in $build/package, found: ${debs[*]}"
for deb in "${debs[@]}"; do
  case $(dpkg-deb -f "$deb" Package) in
    tkx40ctl) cli_deb=$deb ;;
    tkx40cfg) gui_deb=$deb ;;
    *) die "unexpected package $deb" ;;
  esac
done
version=$(dpkg-deb -f "$cli_deb" Version)
[ "$(dpkg-deb -f "$gui_deb" Version)" = "$version" ] || die "the two packages' versions differ"
for deb in "$cli_deb" "$gui_deb"; do
  echo "$deb"
  dpkg-deb -f "$deb" Depends Recommends Suggests Breaks Replaces | sed 's/^/   /'
done

step "what each package holds and depends on"
expect_files() {
  local deb=$1
  shift
  local expected
  expected=$(printf '%s\n' "$@" | sort)
  [ "$(package_files "$deb")" = "$expected" ] ||
    die "$(basename "$deb") holds other files than expected:
$(diff <(echo "$expected") <(package_files "$deb"))"
}
expect_files "$cli_deb" /usr/bin/tkx40ctl /usr/share/man/man1/tkx40ctl.1.gz \
  /usr/share/man/ru/man1/tkx40ctl.1.gz /usr/share/locale/ru/LC_MESSAGES/tkx40ctl.mo \
  /usr/share/bash-completion/completions/tkx40ctl \
  /usr/share/doc/tkx40ctl/copyright /usr/share/doc/tkx40ctl/changelog.gz
sizes=(16 22 24 32 48 64 128 256)
gui_files=(/usr/bin/tkx40cfg /usr/libexec/tkx40/tkx40ctl-print
  /usr/libexec/tkx40/tkx40print.so /usr/share/man/man1/tkx40cfg.1.gz
  /usr/share/applications/ru.varnex.tkx40cfg.desktop /usr/share/mime/packages/tkx40cfg.xml
  /usr/share/metainfo/ru.varnex.tkx40cfg.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/tkx40cfg.svg
  /usr/share/icons/hicolor/scalable/mimetypes/application-x-tkx40-cry.svg
  /usr/share/doc/tkx40cfg/copyright /usr/share/doc/tkx40cfg/changelog.gz
  /usr/share/doc/tkx40cfg/README.md.gz)
for size in "${sizes[@]}"; do
  gui_files+=("/usr/share/icons/hicolor/${size}x$size/apps/tkx40cfg.png"
    "/usr/share/icons/hicolor/${size}x$size/mimetypes/application-x-tkx40-cry.png")
done
expect_files "$gui_deb" "${gui_files[@]}"
# The command line needs the C and C++ runtimes only.
dpkg-deb -f "$cli_deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | while read -r dependency; do
  case $dependency in
    libc6 | libgcc-s1 | libstdc++6) ;;
    *) die "tkx40ctl depends on $dependency" ;;
  esac
done
dpkg-deb -f "$gui_deb" Depends | grep -q "tkx40ctl (= $version)" ||
  die "tkx40cfg does not depend on tkx40ctl (= $version)"
dpkg-deb -f "$gui_deb" Depends | grep -q "libqt6widgets6" || die "tkx40cfg does not depend on Qt"
dpkg-deb -f "$gui_deb" Recommends | grep -q "qt6-translations-l10n" ||
  die "tkx40cfg does not recommend qt6-translations-l10n"
[ "$(dpkg-deb -f "$gui_deb" Suggests)" = cups ] || die "tkx40cfg does not suggest cups"

step "install rules into a staging tree (cmake --install --prefix /usr)"
stage=$work/stage
rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
# The install rules and the packages hold the same files: none is in neither package (an install
# rule without its package's component).
installed=$(cd "$stage" && find . ! -type d | sed 's|^\./|/|' | sort)
packaged=$( (package_files "$cli_deb" && package_files "$gui_deb") | sort)
[ "$installed" = "$packaged" ] || die "the install rules and the packages differ:
$(diff <(echo "$installed") <(echo "$packaged"))"
[ "$("$stage/usr/bin/tkx40ctl" --version)" = "tkx40ctl $version" ] ||
  die "tkx40ctl --version does not say the packages' version $version"

step "lint"
"$root/tests/package/lint.sh" "$stage" "$cli_deb" "$gui_deb" || die "lint"

step "no folder of the build in the packages' files"
contents=$work/contents
rm -rf "$contents"
for deb in "$cli_deb" "$gui_deb"; do dpkg-deb -x "$deb" "$contents"; done
for folder in "$root" "$build"; do
  ! grep -r -l -F "$folder" "$contents" || die "the files above hold the path $folder"
done

step "reproducible: the same sources built in another folder give the same packages"
# The tracked files as they are now, in a folder of another name and length.
copy=$work/reproduce/another-folder/tkx40-sources
rm -rf "$work/reproduce"
mkdir -p "$copy"
git -C "$root" ls-files -z | tar -C "$root" --null -T - -cf - | tar -C "$copy" -xf -
# The copy has no history: the time of the packages' files is given as the last commit's.
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
cmake -S "$copy" -B "$copy/build" -G Ninja -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE="$(cached "$build" CMAKE_BUILD_TYPE)" \
  -DCMAKE_CXX_COMPILER="$(cached "$build" CMAKE_CXX_COMPILER)" \
  -DTKX40_GUI="$(cached "$build" TKX40_GUI)" >"$work/reproduce/configure.log" ||
  die "configuring the copy (see $work/reproduce/configure.log)"
cmake --build "$copy/build" --parallel "$(nproc)" >"$work/reproduce/build.log" ||
  die "building the copy (see $work/reproduce/build.log)"
unset SOURCE_DATE_EPOCH
mapfile -t again < <(SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct) packages "$copy/build")
for deb in "$cli_deb" "$gui_deb"; do
  other=$copy/build/package/$(basename "$deb")
  [ -f "$other" ] || die "the second build wrote no $(basename "$deb") (${again[*]})"
  cmp -s "$deb" "$other" || {
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other") >&2 || true
    diff <(dpkg-deb -I "$deb" md5sums) <(dpkg-deb -I "$other" md5sums) >&2 || true
    die "$(basename "$deb") differs when built in another folder"
  }
done
rm -rf "$work/reproduce"

skip() {
  echo "package test: SKIPPED the fresh Debian 12 chroot: $*"
  echo "package test: contents, lint and reproducibility passed; chroot part skipped"
  exit 0
}
[ "$(id -u)" -eq 0 ] || skip "making a chroot needs root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"

chroot_dir=$work/chroot
cleanup() {
  if mountpoint -q "$chroot_dir/proc"; then umount "$chroot_dir/proc"; fi
  rm -rf --one-file-system "$chroot_dir"
}
trap cleanup EXIT
cleanup

# A minimal Debian 12, made once and kept as a tarball in the build folder for the next runs.
tarball=$work/bookworm-minbase.tar
if [ ! -f "$tarball" ]; then
  step "making a Debian 12 chroot (debootstrap, $mirror)"
  mkdir -p "$chroot_dir"
  if ! debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -5 "$work/debootstrap.log"
    skip "debootstrap could not make a Debian 12 chroot (see $work/debootstrap.log)"
  fi
  rm -rf "${chroot_dir:?}"/var/cache/apt/archives/*.deb
  tar -C "$chroot_dir" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
else
  step "unpacking the Debian 12 chroot ($tarball)"
  mkdir -p "$chroot_dir"
  tar -C "$chroot_dir" -xf "$tarball"
fi
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
mount -t proc proc "$chroot_dir/proc"

# The packages apt downloads are kept between runs, too.
archives=$work/apt-archives
mkdir -p "$archives"
cp "$archives"/*.deb "$chroot_dir/var/cache/apt/archives/" 2>/dev/null || true

in_chroot() {
  chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
# apt_get ARGS...: apt-get in the chroot, its output in the work folder (shown on failure).
apt_get() {
  in_chroot apt-get -y -qq "$@" >"$work/apt.log" 2>&1 || {
    tail -20 "$work/apt.log" >&2
    die "apt-get $*"
  }
  cp "$chroot_dir"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true
}
# qt_libraries: the Qt libraries in the chroot.
qt_libraries() { find "$chroot_dir/usr/lib" -name 'libQt6*' | sed "s|^$chroot_dir||"; }
# purged PACKAGE FILES_LIST: dpkg has nothing of the package (not even its configuration files),
# and none of its files is left, nor its documentation folder.
purged() {
  local status
  status=$(in_chroot dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)
  [ -z "$status" ] || [ "$status" = not-installed ] || die "$1 is $status after its purge"
  local left=() file
  while IFS= read -r file; do
    if [ -L "$chroot_dir$file" ] || { [ -e "$chroot_dir$file" ] && [ ! -d "$chroot_dir$file" ]; }; then
      left+=("$file")
    fi
  done <"$2"
  [ ${#left[@]} -eq 0 ] || die "files of $1 left after its purge: ${left[*]}"
  [ ! -e "$chroot_dir/usr/share/doc/$1" ] || die "/usr/share/doc/$1 left after the purge"
}

cp "$cli_deb" "$gui_deb" "$fixtures/sample.ini" "$fixtures/full.ini" "$chroot_dir/tmp/"
cli=/tmp/$(basename "$cli_deb")
gui=/tmp/$(basename "$gui_deb")
in_chroot apt-get update -qq || die "apt-get update in the chroot"

step "apt-get install ./$(basename "$cli_deb") alone"
apt_get install "$cli"
[ -z "$(qt_libraries)" ] || die "installing tkx40ctl brought Qt: $(qt_libraries | head -3)"
in_chroot dpkg-query -L tkx40ctl >"$work/tkx40ctl.files"

step "every command of tkx40ctl but print, then print without the window's package"
[ "$(in_chroot tkx40ctl --version)" = "tkx40ctl $version" ] || die "tkx40ctl --version"
in_chroot tkx40ctl text /tmp/sample.ini >"$work/sample.txt" || die "tkx40ctl text"
"$build/src/tkx40ctl" text "$fixtures/sample.ini" | cmp -s - "$work/sample.txt" ||
  die "the installed tkx40ctl text differs from the build's"
mkdir -p "$chroot_dir/tmp/disk" "$chroot_dir/tmp/queue"
printf 'Identifier\n0123456789AB\n' >"$chroot_dir/tmp/table.csv"
# Each command line with the exit code it must end with (diff: 1, the files differ).
while IFS='|' read -r expected line; do
  # shellcheck disable=SC2086 # the command line is meant to split into words
  in_chroot sh -c "cd /tmp && timeout 30 tkx40ctl $line" >"$work/command.log" 2>&1 && code=0 || code=$?
  [ "$code" = "$expected" ] || {
    cat "$work/command.log" >&2
    die "tkx40ctl $line ended with $code, not $expected"
  }
done <<'EOF'
0|dump sample.ini
0|check sample.ini
0|encrypt sample.ini --key k -o sample.cry
0|decrypt sample.cry --key k -o decrypted.ini
0|id sample.cry
0|list /tmp
0|name sample.ini
0|disks
0|to-device sample.ini --disk /tmp/disk
0|fields
0|set sample.ini Identifier=12ab:34cd:56ef -o changed.ini
1|diff sample.ini changed.ini
0|provision table.csv --template sample.ini --out /tmp/provisioned
0|watch --queue /tmp/queue --once
0|--help
EOF
in_chroot tkx40ctl print /tmp/full.ini --pdf /tmp/sheet.pdf >"$work/print.log" 2>&1 && code=0 || code=$?
[ "$code" = 2 ] && grep -q "package tkx40cfg" "$work/print.log" || {
  cat "$work/print.log" >&2
  die "print without tkx40cfg ended with $code and did not name the package"
}

step "apt-get install ./$(basename "$gui_deb")"
apt_get install "$gui"
[ -n "$(qt_libraries)" ] || die "installing tkx40cfg brought no Qt"
in_chroot dpkg-query -L tkx40cfg >"$work/tkx40cfg.files"

step "print --pdf through tkx40ctl-print"
rm -f "$chroot_dir/tmp/sheet.pdf"
in_chroot tkx40ctl print /tmp/sample.ini --pdf /tmp/sheet.pdf || die "tkx40ctl print --pdf"
[ "$(head -c 5 "$chroot_dir/tmp/sheet.pdf")" = "%PDF-" ] || die "print --pdf wrote no PDF"

step "tkx40cfg starts offscreen and quits; without a display it says what is missing"
in_chroot env TKX40_QUIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=offscreen timeout 60 \
  tkx40cfg /tmp/sample.ini || die "tkx40cfg did not start and quit"
in_chroot tkx40cfg >"$work/no-display.log" 2>&1 && die "tkx40cfg without a display did not fail"
grep -q "neither DISPLAY nor WAYLAND_DISPLAY is set" "$work/no-display.log" &&
  grep -q "xvfb-run -a tkx40cfg" "$work/no-display.log" &&
  ! grep -q "\./run" "$work/no-display.log" || {
  cat "$work/no-display.log" >&2
  die "tkx40cfg without a display does not say what is missing, or gives the source tree's hint"
}

step "desktop entry, MIME type and its icon registered"
grep -q '^application/x-tkx40-cry=.*ru\.varnex\.tkx40cfg\.desktop' \
  "$chroot_dir/usr/share/applications/mimeinfo.cache" ||
  die "the desktop entry is not registered for application/x-tkx40-cry"
grep -q ':application/x-tkx40-cry:\*\.cry$' "$chroot_dir/usr/share/mime/globs2" ||
  die "the MIME database has no *.cry"
grep -q '^application/x-tkx40-cry:application-x-tkx40-cry$' "$chroot_dir/usr/share/mime/icons" ||
  die "the MIME database names no icon for application/x-tkx40-cry"

step "apt-get remove --purge tkx40cfg: tkx40ctl stays and works"
apt_get remove --purge tkx40cfg
purged tkx40cfg "$work/tkx40cfg.files"
[ ! -e "$chroot_dir/usr/libexec/tkx40" ] || die "/usr/libexec/tkx40 left after the purge"
! grep -q 'x-tkx40-cry' "$chroot_dir/usr/share/applications/mimeinfo.cache" ||
  die "the desktop entry is still registered after the purge"
! grep -q 'x-tkx40-cry' "$chroot_dir/usr/share/mime/globs2" ||
  die "the MIME type is still registered after the purge"
in_chroot tkx40ctl text /tmp/sample.ini | cmp -s - "$work/sample.txt" ||
  die "tkx40ctl does not work after the purge of tkx40cfg"

step "apt-get remove --purge tkx40ctl"
apt_get remove --purge tkx40ctl
purged tkx40ctl "$work/tkx40ctl.files"

step "upgrade from the single package tkx40"
single=${TKX40_SINGLE_PACKAGE:-}
if [ -z "$single" ]; then
  # A stand-in: every file of both packages, as the single package named them (its desktop
  # entry after the program, its documentation in doc/tkx40), and nothing it depends on.
  tree=$work/single
  rm -rf "$tree"
  cp -a "$stage" "$tree"
  mv "$tree/usr/share/applications/ru.varnex.tkx40cfg.desktop" \
    "$tree/usr/share/applications/tkx40cfg.desktop"
  mv "$tree/usr/share/doc/tkx40ctl" "$tree/usr/share/doc/tkx40"
  rm -r "$tree/usr/share/doc/tkx40cfg"
  mkdir "$tree/DEBIAN"
  cat >"$tree/DEBIAN/control" <<EOF
Package: tkx40
Version: 4.2.4.0
Architecture: $(dpkg-deb -f "$cli_deb" Architecture)
Maintainer: $(dpkg-deb -f "$cli_deb" Maintainer)
Description: configurator of the TKX40-GPRS alarm converter (stand-in)
EOF
  single=$work/tkx40_single.deb
  dpkg-deb --root-owner-group -Zxz --build "$tree" "$single" >/dev/null
fi
cp "$single" "$chroot_dir/tmp/tkx40_single.deb"
in_chroot dpkg -i /tmp/tkx40_single.deb >"$work/apt.log" 2>&1 || in_chroot apt-get -y -qq -f install \
  >>"$work/apt.log" 2>&1 || {
  tail -20 "$work/apt.log" >&2
  die "installing the single package"
}
in_chroot dpkg-query -L tkx40 >"$work/tkx40.files"
apt_get install "$cli" "$gui"
[ "$(in_chroot dpkg-query -W -f='${db:Status-Abbrev}' tkx40 2>/dev/null)" != "ii " ] ||
  die "tkx40 is still installed beside tkx40ctl and tkx40cfg"
for package in tkx40ctl tkx40cfg; do
  while IFS= read -r file; do
    [ -d "$chroot_dir$file" ] || [ -e "$chroot_dir$file" ] || die "$file of $package missing after the upgrade"
  done < <(in_chroot dpkg-query -L "$package")
done
[ ! -e "$chroot_dir/usr/share/applications/tkx40cfg.desktop" ] ||
  die "the single package's desktop entry is left after the upgrade"
[ "$(in_chroot tkx40ctl --version)" = "tkx40ctl $version" ] || die "tkx40ctl after the upgrade"
in_chroot env TKX40_QUIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=offscreen timeout 60 \
  tkx40cfg /tmp/sample.ini || die "tkx40cfg after the upgrade"
apt_get remove --purge tkx40cfg tkx40ctl
purged tkx40cfg "$work/tkx40cfg.files"
purged tkx40ctl "$work/tkx40ctl.files"
purged tkx40 "$work/tkx40.files"

echo "package test: tkx40ctl and tkx40cfg $version install alone and together, upgrade from" \
  "tkx40, run and purge cleanly on Debian 12, and build reproducibly"
