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

"$root/scripts/install-deps.sh"

# Each executable must be a GUI program of the right bitness that needs
# nothing beyond the DLLs every Windows has: a MinGW runtime DLL here would
# be missing on the user's machine.
system_dlls='^(kernel32|user32|gdi32|winmm|opengl32|glu32|msvcrt)\.dll$'
check_program() {
    local exe=$1 triplet=$2 format=$3 headers foreign
    headers=$("$triplet-objdump" -p "$exe")
    if ! grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" \
        || ! grep -q "file format $format" <<<"$("$triplet-objdump" -f "$exe")"; then
        echo "cross-build: $exe is not a $format Windows GUI program" >&2
        return 1
    fi
    foreign=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers" | grep -Ev "$system_dlls" \
        | tr '\n' ' ' || true)
    if [ -n "$foreign" ]; then
        echo "cross-build: $exe needs DLLs Windows does not ship: $foreign" >&2
        return 1
    fi
    echo "cross-build: $exe"
}

build_for() {
    local build=$1 toolchain=$2 triplet=$3 format=$4 status=0 program
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DDEMOS_TESTS=ON -DDEMOS_SANITIZE=OFF
    cmake --build "$build" -j"$(nproc)"
    for program in "${programs[@]}"; do
        check_program "$build/$program.exe" "$triplet" "$format" || status=1
    done
    return $status
}

status=0
build_for "${DEMOS_WINDOWS_BUILD_DIR:-$root/build/windows}" mingw-i686.cmake \
    i686-w64-mingw32 pei-i386 || status=1
build_for "${DEMOS_WINDOWS64_BUILD_DIR:-$root/build/windows64}" mingw-x86_64.cmake \
    x86_64-w64-mingw32 pei-x86-64 || status=1
exit $status
