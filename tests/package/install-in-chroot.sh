#!/usr/bin/env bash
# The Debian package on a fresh Debian 12: builds the .deb with CPack from a configured build
# folder, installs the same rules into a staging tree and lints both (lint.sh), then, in a fresh
# debootstrap chroot of Debian 12 (bookworm), installs the .deb with apt-get and checks that the
# programs run (tkx40ctl --version and text, print --pdf through tkx40ctl-print, tkx40cfg
# offscreen), that the desktop entry and the MIME type are registered, and that purging the
# package leaves none of its files. Needs root for the chroot; where no chroot can be made the
# chroot part is skipped with a message saying why.
# Usage: tests/package/install-in-chroot.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$build/package-test
mirror=${TKX40_DEBIAN_MIRROR:-http://deb.debian.org/debian}
sample=$root/tests/fixtures/sample.ini
mkdir -p "$work"

step() { echo "-- $*"; }
die() {
  echo "package test: FAILED: $*" >&2
  exit 1
}

step "building and packaging (cpack -G DEB)"
cmake --build "$build" --parallel "$(nproc)" >/dev/null
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >"$work/cpack.log") || {
  cat "$work/cpack.log" >&2
  die "cpack"
}
debs=("$build"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || die "expected one .deb in $build/package"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
package=$(dpkg-deb -f "$deb" Package)
echo "$deb"
dpkg-deb -f "$deb" Depends

step "install rules into a staging tree (cmake --install --prefix /usr)"
stage=$work/stage
rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
for file in usr/bin/tkx40cfg usr/bin/tkx40ctl usr/libexec/tkx40/tkx40ctl-print \
  usr/libexec/tkx40/tkx40print.so \
  usr/share/applications/tkx40cfg.desktop usr/share/mime/packages/tkx40cfg.xml \
  usr/share/icons/hicolor/scalable/apps/tkx40cfg.svg \
  usr/share/icons/hicolor/16x16/apps/tkx40cfg.png \
  usr/share/icons/hicolor/256x256/apps/tkx40cfg.png \
  usr/share/man/man1/tkx40ctl.1.gz usr/share/man/man1/tkx40cfg.1.gz \
  usr/share/bash-completion/completions/tkx40ctl "usr/share/doc/$package/copyright"; do
  [ -e "$stage/$file" ] || die "the install rules leave out /$file"
done
[ "$("$stage/usr/bin/tkx40ctl" --version)" = "tkx40ctl $version" ] ||
  die "tkx40ctl --version does not say the package's version $version"

step "lint"
"$root/tests/package/lint.sh" "$stage" "$deb" || die "lint"

skip() {
  echo "package test: SKIPPED the fresh Debian 12 chroot: $*"
  echo "package test: lint passed; chroot part skipped"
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

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$sample" "$chroot_dir/tmp/"
in_chroot apt-get update -qq || die "apt-get update in the chroot"
in_chroot apt-get install -y -qq "/tmp/$(basename "$deb")" >"$work/apt-install.log" 2>&1 || {
  tail -20 "$work/apt-install.log" >&2
  die "apt-get install of the package"
}
cp "$chroot_dir"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true
in_chroot dpkg-query -L "$package" >"$work/files"

step "tkx40ctl --version, text, print --pdf"
[ "$(in_chroot tkx40ctl --version)" = "tkx40ctl $version" ] || die "tkx40ctl --version"
in_chroot tkx40ctl text /tmp/sample.ini >"$work/sample.txt" || die "tkx40ctl text"
"$build/src/tkx40ctl" text "$sample" | cmp -s - "$work/sample.txt" ||
  die "the installed tkx40ctl text differs from the build's"
rm -f "$chroot_dir/tmp/sheet.pdf"
in_chroot tkx40ctl print /tmp/sample.ini --pdf /tmp/sheet.pdf || die "tkx40ctl print --pdf"
[ "$(head -c 5 "$chroot_dir/tmp/sheet.pdf")" = "%PDF-" ] || die "print --pdf wrote no PDF"

step "tkx40cfg starts offscreen and quits"
in_chroot env TKX40_QUIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=offscreen timeout 60 \
  tkx40cfg /tmp/sample.ini || die "tkx40cfg did not start and quit"

step "desktop entry and MIME type registered"
grep -q '^application/x-tkx40-cry=.*tkx40cfg\.desktop' \
  "$chroot_dir/usr/share/applications/mimeinfo.cache" ||
  die "the desktop entry is not registered for application/x-tkx40-cry"
grep -q ':application/x-tkx40-cry:\*\.cry$' "$chroot_dir/usr/share/mime/globs2" ||
  die "the MIME database has no *.cry"

step "apt-get remove --purge"
in_chroot apt-get remove --purge -y -qq "$package" >"$work/apt-remove.log" 2>&1 ||
  die "apt-get remove --purge"
left=()
while IFS= read -r file; do
  if [ -L "$chroot_dir$file" ] || { [ -e "$chroot_dir$file" ] && [ ! -d "$chroot_dir$file" ]; }; then
    left+=("$file")
  fi
done <"$work/files"
[ ${#left[@]} -eq 0 ] || die "files left after the purge: ${left[*]}"
for folder in /usr/libexec/tkx40 "/usr/share/doc/$package"; do
  [ ! -e "$chroot_dir$folder" ] || die "$folder left after the purge"
done
! grep -q 'x-tkx40-cry' "$chroot_dir/usr/share/applications/mimeinfo.cache" ||
  die "the desktop entry is still registered after the purge"
! grep -q 'x-tkx40-cry' "$chroot_dir/usr/share/mime/globs2" ||
  die "the MIME type is still registered after the purge"

echo "package test: $package $version installs, runs and purges cleanly on Debian 12"
