#!/usr/bin/env bash
# Cross-compiles both programs for Windows with Debian's MinGW-w64: the
# 32-bit build that is handed out (build/windows, cmake/mingw-i686.cmake) and
# a 64-bit build of the same sources (build/windows64,
# cmake/mingw-x86_64.cmake), which the tests run under Wine on machines that
# run no 32-bit code. On Windows the system provides the platform, so our
# platform layer is not part of these builds; the Win32 conformance suite
# and the Wine test probe are (they are not handed out).
#
#   scripts/cross-build-windows.sh    # then see build/windows*/*.exe
#
# DEMOS_WINDOWS_BUILD_DIR and DEMOS_WINDOWS64_BUILD_DIR choose other folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
programs=(quorvane ylvento)
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"

"$root/scripts/install-deps.sh" build windows

build_for() {
    local build=$1 toolchain=$2 bits=$3 triplet=$4 status=0 program
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DDEMOS_TESTS=ON -DDEMOS_SANITIZE=OFF
    cmake --build "$build" -j"$(build_jobs)"
    for program in "${programs[@]}"; do
        "$root/scripts/check-windows-program.sh" "$build/$program.exe" "$bits" || status=1
    done
    # Every build computes its doubles as the Linux build does only when no
    # x87 arithmetic is left in what we compiled.
    OBJDUMP=$triplet-objdump "$root/scripts/check-sse2-arithmetic.sh" "$build" || status=1
    return $status
}

status=0
build_for "${DEMOS_WINDOWS_BUILD_DIR:-$root/build/windows}" mingw-i686.cmake 32 i686-w64-mingw32 \
    || status=1
build_for "${DEMOS_WINDOWS64_BUILD_DIR:-$root/build/windows64}" mingw-x86_64.cmake 64 \
    x86_64-w64-mingw32 || status=1
exit $status
