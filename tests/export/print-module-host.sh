#!/usr/bin/env bash
# tkx40cfg PROGRAM and its print MODULE: the program does not load Qt's printing layer at start,
# and every symbol of the program the module refers to is exported by the program (else the
# module would fail to load at the first print).
set -euo pipefail
program=$1
module=$2
fail() { echo "print-module-host: $*" >&2; exit 1; }
if readelf -d "$program" | grep -q 'NEEDED.*libQt6PrintSupport'; then
  fail "$program needs libQt6PrintSupport at start"
fi
readelf -d "$module" | grep -q 'NEEDED.*libQt6PrintSupport' || fail "$module without printing"
exported=$(nm -D --defined-only "$program" | awk '{print $3}' | sort -u)
wanted=$(nm -D --undefined-only "$module" | awk '{print $2}' | grep '^_ZN.*3tkx' | sort -u)
[ -n "$wanted" ] || fail "$module refers to nothing of the program: not linked as expected?"
missing=$(comm -13 <(echo "$exported") <(echo "$wanted"))
[ -z "$missing" ] || fail "not exported by $program: $(echo "$missing" | c++filt | tr '\n' ';')"
echo "print-module-host: $(echo "$wanted" | wc -l) symbols of the program used by the module, all exported"
