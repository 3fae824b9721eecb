# Cross-compiles the same sources for 64-bit Windows with Debian's MinGW-w64
# (package g++-mingw-w64-x86-64-win32): the build that runs under Wine on
# machines whose kernel runs no 32-bit code.
#
#   cmake -S . -B build/windows64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
