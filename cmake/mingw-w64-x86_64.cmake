# Cross-building for 64-bit Windows with Debian's MinGW-w64 GCC (the -posix flavour: Qt and the
# program use std::thread, which the -win32 flavour lacks).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TKX40_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TKX40_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TKX40_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TKX40_MINGW_TRIPLET}-windres)

# Libraries and headers come from the Windows side only; programs (moc, rcc) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TKX40_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
