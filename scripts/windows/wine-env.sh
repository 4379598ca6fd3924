# The environment Windows programs of the build run in under Wine: a prefix of the project's own
# (made on first use), Wine's own messages off, and the MinGW runtime DLLs on the search path for
# programs run from the build folder, before they are deployed beside their DLLs. Sourced.
#
# Wine passes no QT_* variable of the Linux environment to Windows programs (those of the Linux
# desktop would mislead a Windows Qt); WINEQT_QPA_PLATFORM=windows arrives as QT_QPA_PLATFORM.
export WINEPREFIX=${WINEPREFIX:-${TKX40_WINDOWS_CACHE:-$HOME/.cache/tkx40-windows}/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPATH="/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib${WINEPATH:+;$WINEPATH}"

# Windows' own Arial and Courier New are not part of Wine; their metric twins stand in (the same
# advances, so text fits as it does on Windows). Wine's GDI, which the windows platform draws
# with, shows them under the Windows names (Wine's font replacements). Qt's offscreen platform
# reads font files from the system's fonts folder and takes the system's font substitutes
# (toolkit/OffscreenWindows.cpp): the twins are linked into that folder and named substitutes.
tkx40_wine_fonts() {
  local fonts=/usr/share/fonts/truetype/liberation folder="$WINEPREFIX/drive_c/windows/Fonts"
  local font
  mkdir -p "$folder"
  for font in "$fonts"/LiberationSans-*.ttf "$fonts"/LiberationMono-*.ttf; do
    ln -sf "$font" "$folder/"
  done
  local reg="$WINEPREFIX/drive_c/tkx40-fonts.reg"
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"Arial"="Liberation Sans"' '"Courier New"="Liberation Mono"' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
    '"Arial"="Liberation Sans"' '"Courier New"="Liberation Mono"' '' >"$reg"
  wine regedit /S 'C:\tkx40-fonts.reg' >/dev/null 2>&1
  rm -f "$reg"
}

if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  tkx40_wine_fonts
  wineserver --wait
elif ! grep -qs '^"Arial"="Liberation Sans"' "$WINEPREFIX/user.reg" ||
  ! grep -qs '^"Arial"="Liberation Sans"' "$WINEPREFIX/system.reg" ||
  [ ! -e "$WINEPREFIX/drive_c/windows/Fonts/LiberationSans-Regular.ttf" ]; then
  # A prefix made before the fonts were set up.
  tkx40_wine_fonts
  wineserver --wait
fi
unset -f tkx40_wine_fonts
