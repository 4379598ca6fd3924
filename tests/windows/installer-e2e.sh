#!/usr/bin/env bash
# The Windows installer under Wine, as a technician meets it: setup.exe /S installs into a fresh
# Wine prefix for the current user, a .cry file opens in the configurator through its association
# (the key dialog, then the window titled with the file), a save goes to the folder and name the
# settings in the registry give, "В устройство" writes config.ini and clock.txt onto a removable
# drive letter, and the uninstaller takes away every file, the Start-menu entry, the association,
# the settings and its own entry.
#
#   tests/windows/installer-e2e.sh SETUP.EXE [TKX40CTL]
#
# TKX40CTL (a Linux tkx40ctl) makes the encrypted file; without it, the installed tkx40ctl.exe does.
set -Eeuo pipefail
setup=$(realpath "$1")
ctl=${2:-}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# A step that fails without a word of its own still says which it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

# Where the window's buttons are, from its top-left corner (the layout is fixed).
save_button=(156 384)
device_button=(280 384)

# Wine needs an X server even for a silent install.
for display in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
  Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:$display
  break
done
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
source "$root/scripts/windows/wine-env.sh"
user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v '/Public/$' | head -1)
install_dir=${user_dir}AppData/Local/Programs/TKX40-GPRS
# Waits until Wine's processes have ended: never longer than a minute.
settle() { timeout 60 wineserver -w || fail "Wine's processes did not end"; }
reg_value() { wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }
# The first shown window whose title holds the text, waited for up to 30 s; empty when none came.
wait_window() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return
    fi
    sleep 0.2
  done
}
# Gives a shown window the keyboard focus; a window just mapped may refuse it for a moment.
focus() {
  for _ in $(seq 50); do
    xdotool windowfocus "$1" 2>/dev/null && return
    sleep 0.2
  done
  fail "the window \"$(xdotool getwindowname "$1" 2>/dev/null || true)\" took no focus"
}
# A click at a point of the window, from its top-left corner.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1 2>/dev/null || fail "no click at $2,$3"
}

echo "install"
(cd "$(dirname "$setup")" && wine start /wait "$(basename "$setup")" /S)
settle
for file in tkx40cfg.exe tkx40ctl.exe Qt6Core.dll Qt6Widgets.dll plugins/platforms/qwindows.dll \
  translations/qtbase_ru.qm share/locale/ru/LC_MESSAGES/tkx40ctl.mo qt.conf uninstall.exe; do
  [ -f "$install_dir/$file" ] || fail "not installed: $file"
done
[ -f "${user_dir}AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Конфигуратор TKX40-GPRS.lnk" ] ||
  fail "no Start-menu entry"
[ "$(reg_value 'HKCU\Software\Classes\.cry')" = "Varnex.TKX40.Configuration" ] ||
  fail "no .cry association"
command=$(reg_value 'HKCU\Software\Classes\Varnex.TKX40.Configuration\shell\open\command')
case "$command" in *'\tkx40cfg.exe" "%1"') ;; *) fail "open command: $command" ;; esac

echo "settings in the registry, a removable drive E:"
mkdir -p "$work/saved" "$work/stick"
settings='HKCU\Software\Varnex\TKX40G'
wine reg add "$settings" /v ListPathSave /d "Z:${work//\//\\}\\saved" /f >/dev/null
wine reg add "$settings" /v MaskMode /t REG_DWORD /d 1 /f >/dev/null
wine reg add "$settings" /v MaskPref /d obj /f >/dev/null
ln -sfn "$work/stick" "$WINEPREFIX/dosdevices/e:"
wine reg add 'HKLM\Software\Wine\Drives' /v e: /d floppy /f >/dev/null
# Drive kinds are read when the wineserver starts.
wineserver -k
settle

echo "open a .cry through its association"
mkdir -p "$work/configurations"
cp "$root/tests/fixtures/sample.ini" "$work/configurations/"
printf 'e2e key 1\n' >"$work/key.txt"
if [ -n "$ctl" ]; then
  "$ctl" encrypt "$work/configurations/sample.ini" --key-file "$work/key.txt" \
    -o "$work/configurations/Станция 1.cry"
else
  wine "$install_dir/tkx40ctl.exe" encrypt "Z:$work/configurations/sample.ini" \
    --key-file "Z:$work/key.txt" -o "Z:$work/configurations/Станция 1.cry"
fi
# Wine 8 does not see associations of HKCU\Software\Classes: the test lends the installer's keys
# to HKLM\Software\Classes while it opens the file.
wine reg copy 'HKCU\Software\Classes\.cry' 'HKLM\Software\Classes\.cry' /s /f >/dev/null
wine reg copy 'HKCU\Software\Classes\Varnex.TKX40.Configuration' \
  'HKLM\Software\Classes\Varnex.TKX40.Configuration' /s /f >/dev/null
wine start /unix "$work/configurations/Станция 1.cry"
key_dialog=$(wait_window "Задание ключа шифрования")
[ -n "$key_dialog" ] || fail "no key dialog"
# Typed as a person types: into the window that has the focus.
focus "$key_dialog"
sleep 0.5
xdotool type --delay 30 "e2e key 1" 2>/dev/null || fail "the key was not typed"
xdotool key Return 2>/dev/null || fail "no Return in the key dialog"
main=$(wait_window "Станция 1.cry")
[ -n "$main" ] || fail "the window did not open the file: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
echo "  window: $(xdotool getwindowname "$main")"
# Each further window is answered by the key its focused button takes.
answer() {
  local window
  window=$(wait_window "$1")
  [ -n "$window" ] || fail "no window \"$1\""
  focus "$window"
  sleep 0.5
  xdotool key Return 2>/dev/null || fail "no Return in \"$1\""
}
wait_file() {
  for _ in $(seq 150); do
    [ -s "$1" ] && return
    sleep 0.2
  done
  fail "not written: $1"
}

echo "save"
click "$main" "${save_button[@]}"
answer "Выбор файла для сохранение"
wait_file "$work/saved/obj_0123456789AB.ini"
answer "OkMessage"
grep -q '^gi' "$work/saved/obj_0123456789AB.ini" || fail "the saved file holds no identifier"

echo "write to the device's disk"
sleep 1
click "$main" "${device_button[@]}"
answer "Выбор диска устройства"
wait_file "$work/stick/config.ini"
wait_file "$work/stick/clock.txt"
answer "OkMessage"

# What the window had to do is checked; it is ended with Wine's processes.
wineserver -k
settle
wine reg delete 'HKLM\Software\Classes\.cry' /f >/dev/null
wine reg delete 'HKLM\Software\Classes\Varnex.TKX40.Configuration' /f >/dev/null

echo "uninstall"
wine "$install_dir/uninstall.exe" /S
# The uninstaller runs on as a copy of itself after its own process ends.
for _ in $(seq 300); do
  [ -e "$install_dir" ] || break
  sleep 0.2
done
wineserver -k
settle
[ ! -e "$install_dir" ] || fail "left behind: $(find "$install_dir" | head -5)"
[ ! -e "${user_dir}AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Конфигуратор TKX40-GPRS.lnk" ] ||
  fail "the Start-menu entry is left"
for key in 'HKCU\Software\Classes\.cry' 'HKCU\Software\Classes\Varnex.TKX40.Configuration' \
  'HKCU\Software\Varnex' 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnex.TKX40-GPRS'; do
  if wine reg query "$key" >/dev/null 2>&1; then fail "registry key left: $key"; fi
done
echo "PASS"
