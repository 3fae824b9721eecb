#!/usr/bin/env bash
# Cross-compiles both programs for 32-bit Windows into build/windows with
# Debian's MinGW-w64 (cmake/mingw-i686.cmake). Compiles and links only: the
# executables are not run. On Windows the system provides the platform, so
# neither our platform layer nor the tests are part of this build.
#
#   scripts/cross-build-windows.sh    # then see build/windows/*.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEMOS_WINDOWS_BUILD_DIR:-$root/build/windows}
programs=(quorvane ylvento)

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DDEMOS_TESTS=OFF -DDEMOS_SANITIZE=OFF
cmake --build "$build" -j"$(nproc)" --target "${programs[@]}"

# Each executable must be a 32-bit GUI program that needs nothing beyond the
# DLLs every Windows has: a MinGW runtime DLL here would be missing on the
# user's machine.
system_dlls='^(kernel32|user32|gdi32|winmm|opengl32|glu32|msvcrt)\.dll$'
status=0
for program in "${programs[@]}"; do
    exe=$build/$program.exe
    headers=$(i686-w64-mingw32-objdump -p "$exe")
    if ! grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" \
        || ! grep -q 'i386' <<<"$(i686-w64-mingw32-objdump -f "$exe")"; then
        echo "cross-build: $exe is not a 32-bit Windows GUI program" >&2
        status=1
    fi
    foreign=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers" | grep -Ev "$system_dlls" \
        | tr '\n' ' ' || true)
    if [ -n "$foreign" ]; then
        echo "cross-build: $exe needs DLLs Windows does not ship: $foreign" >&2
        status=1
    fi
    echo "cross-build: $exe"
done
exit $status
