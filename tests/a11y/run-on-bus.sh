#!/usr/bin/env bash
# Runs the configurator on a virtual X display with its own session bus and accessibility bus, and
# drives it there as a screen reader does: the script given talks to it over AT-SPI.
# Usage: run-on-bus.sh TKX40CFG SCRIPT.py [FIXTURE]
set -euo pipefail
program=$(realpath "$1")
script=$2
fixture=${3:-}

if [ -z "${TKX40_ON_BUS:-}" ]; then
  # Once more inside a display and a session bus of our own.
  export TKX40_ON_BUS=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "${app:-}" "${bus:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_STATE_HOME=$work/.state
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
[ -n "$fixture" ] && cp "$fixture" "$work/config.ini"

/usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
bus=$!
# Qt offers its widgets on the accessibility bus only when asked to; a desktop asks through the
# bus's settings, this test through the environment.
(cd "$work" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program") &
app=$!
/usr/bin/python3 "$script"
