# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
#
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# Libraries Debian does not ship for MinGW (GoogleTest, SQLite) are cross-built by
# scripts/test-windows into LX_WIN_DEPS, which also exposes the two header-only libraries
# (RapidJSON, CLI11) of the build machine without exposing the rest of its /usr/include.
# Test programs run under Wine through scripts/lib/wine-run, in the prefix LX_WINEPREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LX_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix flavour: std::thread and std::mutex need it.
set(CMAKE_C_COMPILER ${LX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LX_MINGW_TRIPLET}-windres)

get_filename_component(_lx_source_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

if(NOT DEFINED LX_WIN_DEPS)
  if(DEFINED ENV{LX_WIN_DEPS})
    set(LX_WIN_DEPS "$ENV{LX_WIN_DEPS}")
  else()
    set(LX_WIN_DEPS "${_lx_source_root}/.deps/mingw-w64")
  endif()
endif()
set(LX_WIN_DEPS "${LX_WIN_DEPS}" CACHE PATH "Prefix of the libraries cross-built for MinGW")

set(CMAKE_FIND_ROOT_PATH /usr/${LX_MINGW_TRIPLET} "${LX_WIN_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The .exe files carry everything: zlib's static archive, not the import library of its DLL.
set(ZLIB_USE_STATIC_LIBS ON)

# try_compile projects read this file again; keep the variables that steer it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LX_WIN_DEPS)

# Every test program runs under Wine in the build's own prefix.
if(NOT DEFINED LX_WINEPREFIX)
  set(LX_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
endif()
set(LX_WINEPREFIX "${LX_WINEPREFIX}" CACHE PATH "Wine prefix the cross-built tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR "${_lx_source_root}/scripts/lib/wine-run;${LX_WINEPREFIX}")
