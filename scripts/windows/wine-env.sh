# The environment Windows programs of the build run in under Wine: a prefix of the project's own
# (made on first use), Wine's own messages off, and the MinGW runtime DLLs on the search path for
# programs run from the build folder, before they are deployed beside their DLLs. Sourced.
export WINEPREFIX=${WINEPREFIX:-${TKX40_WINDOWS_CACHE:-$HOME/.cache/tkx40-windows}/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPATH="/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib${WINEPATH:+;$WINEPATH}"
if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver --wait
fi
