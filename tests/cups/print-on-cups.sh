#!/usr/bin/env bash
# End-to-end print: starts a CUPS server of its own (configuration, spool, logs and socket in a
# temporary folder; the machine's own CUPS set-up is left alone), adds a cups-pdf queue as its
# default printer, runs `tkx40ctl print FILE` and reads the PDF the printer wrote back with
# pdftotext. Stops the server and removes everything afterwards.
#
# Usage: tests/cups/print-on-cups.sh TKX40CTL FILE
# With TKX40_CUPS_KEEP=PATH the printed PDF is kept there.
# Needs root (cupsd and the cups-pdf backend run as root) and the Debian packages cups,
# printer-driver-cups-pdf and poppler-utils. Where the server cannot be started it says why and
# skips (exit 0); a print that does not arrive as expected fails (exit 1).
set -euo pipefail

ctl=$(realpath "$1")
file=$(realpath "$2")

skip() {
    echo "SKIP: end-to-end print on CUPS: $*"
    exit 0
}
fail() {
    echo "FAIL: end-to-end print on CUPS: $*" >&2
    for log in "${base:-/nonexistent}"/log/*; do
        [ -f "$log" ] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
    done
    exit 1
}

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        exec sudo -n "$0" "$ctl" "$file"
    fi
    skip "needs root (or sudo without a password) to run cupsd and the cups-pdf backend"
fi
cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$cupsd" ] || skip "cupsd is not installed (Debian package cups)"
if [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f "$ppd" ]; then
    skip "the cups-pdf printer is not installed (Debian package printer-driver-cups-pdf)"
fi
if ! command -v lpadmin >/dev/null || ! command -v pdftotext >/dev/null; then
    skip "lpadmin or pdftotext is missing (Debian packages cups-client, poppler-utils)"
fi

base=$(mktemp -d /tmp/tkx40-cups.XXXXXX)
chmod 755 "$base"  # the filters run as lp and read the spool below it
instance="tkx40test$$"
# cups-pdf reads its settings for the URI cups-pdf:/NAME from /etc/cups/cups-pdf-NAME.conf.
pdfconf="/etc/cups/cups-pdf-$instance.conf"
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -f "$pdfconf"
    rm -rf "$base"
}
trap cleanup EXIT

mkdir -p "$base/etc/ppd" "$base/spool/tmp" "$base/cache" "$base/state" "$base/log" "$base/out" \
    "$base/pdf-spool"
chmod 777 "$base/log"
cat >"$base/cups-files.conf" <<CONF
ServerRoot $base/etc
RequestRoot $base/spool
TempDir $base/spool/tmp
CacheDir $base/cache
StateDir $base/state
ErrorLog $base/log/error_log
AccessLog $base/log/access_log
PageLog $base/log/page_log
Printcap $base/printcap
User lp
Group lp
SystemGroup root
CONF
cat >"$base/cupsd.conf" <<CONF
Listen $base/cups.sock
Browsing No
WebInterface No
LogLevel info
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$pdfconf" <<CONF
Out $base/out
AnonDirName $base/out
Spool $base/pdf-spool
Log $base/log
LogType 3
Grp root
CONF

export CUPS_SERVER="$base/cups.sock"
"$cupsd" -f -c "$base/cupsd.conf" -s "$base/cups-files.conf" 2>"$base/log/cupsd.stderr" &
pid=$!
for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    kill -0 "$pid" 2>/dev/null || skip "cupsd did not start: $(tail -n 3 "$base/log/cupsd.stderr" "$base/log/error_log" 2>/dev/null)"
    sleep 0.2
done
lpstat -r 2>/dev/null | grep -q "is running" || skip "cupsd does not answer on $CUPS_SERVER"

lpadmin -p tkx40pdf -E -v "cups-pdf:/$instance" -P "$ppd" 2>/dev/null || fail "lpadmin could not add the queue"
# The PDF goes to PostScript for cups-pdf and back; pdftocairo keeps most of its text readable.
lpadmin -p tkx40pdf -o pdftops-renderer-default=pdftocairo ||
    fail "lpadmin could not set the queue's PostScript renderer"
lpadmin -d tkx40pdf || fail "lpadmin could not make the queue the default"
echo "CUPS server $CUPS_SERVER, default printer: $(lpstat -d)"

timeout 60 "$ctl" print "$file" || fail "tkx40ctl print ended with $?"

pdf=
for _ in $(seq 120); do
    pdf=$(find "$base/out" -name '*.pdf' -size +0 | head -n 1)
    if [ -n "$pdf" ] && [ -z "$(lpstat -o 2>/dev/null)" ]; then break; fi
    sleep 0.5
done
[ -n "$pdf" ] || fail "the printer wrote no PDF within a minute (queue: $(lpstat -o 2>&1))"
[ -z "$(lpstat -o 2>/dev/null)" ] || fail "the job is still in the queue: $(lpstat -o)"

pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "the printed sheet has ${pages:-no} pages, not 1"
text=$(pdftotext "$pdf" - 2>/dev/null)
for expected in "Конфигурация устройства:" "(0123-4567-89AB)" "FE-DC-BA-98-76-54-32-10" "Пороль" \
    "internet.mts.ru" "192.168.001.010" "10001"; do
    grep -qF -- "$expected" <<<"$text" || fail "the printed sheet lacks \"$expected\"; its text:
$text"
done
[ -n "${TKX40_CUPS_KEEP:-}" ] && cp "$pdf" "$TKX40_CUPS_KEEP"
echo "PASS: end-to-end print on CUPS: one page on the default printer, read back from $(basename "$pdf")"
