# Cross-compiles the programs for 32-bit Windows with Debian's MinGW-w64
# (package g++-mingw-w64-i686). This is the build that is handed out.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Double arithmetic in SSE2 registers, not on the x87: the x87 keeps 64-bit
# mantissas between operations, so sums such as 0.2 + 1.0 / 4.1 round
# differently from every other build's. SSE2 rounds each operation to a
# double whatever state the x87 control word is left in (by the system or a
# driver). Every x86 processor since 2003 has it, and Windows 8 and later
# require it. scripts/check-sse2-arithmetic.sh checks the objects.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
