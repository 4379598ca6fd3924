#!/usr/bin/env bash
# Checks what the packages install as the desktop and Debian's tools read it: the desktop entry,
# the AppStream metainfo and its launchable, the manual pages (mandoc and groff without a warning),
# the bash completion's syntax and offers, and lintian's errors and warnings on each .deb. Reports
# every finding, fails when there was one.
# Usage: tests/package/lint.sh INSTALL_TREE PACKAGE.deb...
set -euo pipefail
tree=$1
shift
debs=("$@")
failed=0
fail() {
  echo "lint: $*" >&2
  failed=1
}

echo "-- desktop-file-validate"
for entry in "$tree"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop entry $entry"
done

echo "-- appstreamcli validate, the launchable and the desktop entry named after the component"
for metainfo in "$tree"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" || fail "metainfo $metainfo"
  id=$(xmllint --xpath 'string(/component/id)' "$metainfo")
  launchable=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")
  [ "$launchable" = "$id.desktop" ] || fail "$metainfo: launchable $launchable is not $id.desktop"
  [ -f "$tree/usr/share/applications/$launchable" ] || fail "no desktop entry $launchable"
done

echo "-- MIME type"
xmllint --noout "$tree/usr/share/mime/packages/tkx40cfg.xml" || fail "MIME type XML"

echo "-- manual pages (mandoc -T lint, groff -wall)"
for page in "$tree"/usr/share/man/man1/*.1.gz "$tree"/usr/share/man/*/man1/*.1.gz; do
  mandoc -T lint -W warning "$page" || fail "mandoc: $page"
  # -k: through preconv, as man reads a page (the translated ones are UTF-8).
  messages=$(zcat "$page" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -wall -z 2>&1) || fail "groff: $page"
  [ -z "$messages" ] || fail "groff: $page: $messages"
done

echo "-- bash completion"
completion=$tree/usr/share/bash-completion/completions/tkx40ctl
bash -n "$completion" || fail "bash completion syntax"
# What the installed completion offers for every kind of argument, as the build's is tested.
PATH="$tree/usr/bin:$PATH" "$(dirname "${BASH_SOURCE[0]}")/../cli/completion-test.sh" "$completion" ||
  fail "bash completion offers"

echo "-- lintian"
for deb in "${debs[@]}"; do
  lintian --fail-on error,warning --allow-root --info "$deb" || fail "lintian: $deb"
done

exit $failed
