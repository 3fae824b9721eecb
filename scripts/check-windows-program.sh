#!/usr/bin/env bash
# Checks that a Windows executable is a GUI program of the given bitness
# that needs nothing beyond the DLLs every Windows has: a MinGW runtime DLL
# here would be missing on the user's machine. Prints the path when it is.
#
#   scripts/check-windows-program.sh <program.exe> 32|64
set -euo pipefail
exe=$1
case "$2" in
32) triplet=i686-w64-mingw32 format=pei-i386 ;;
64) triplet=x86_64-w64-mingw32 format=pei-x86-64 ;;
*) echo "check-windows-program: bitness must be 32 or 64, not '$2'" >&2; exit 2 ;;
esac
system_dlls='^(kernel32|user32|gdi32|winmm|opengl32|glu32|msvcrt)\.dll$'

headers=$("$triplet-objdump" -p "$exe")
if ! grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" \
    || ! grep -q "file format $format" <<<"$("$triplet-objdump" -f "$exe")"; then
    echo "check-windows-program: $exe is not a $format Windows GUI program" >&2
    exit 1
fi
foreign=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers" | grep -Ev "$system_dlls" \
    | tr '\n' ' ' || true)
if [ -n "$foreign" ]; then
    echo "check-windows-program: $exe needs DLLs Windows does not ship: $foreign" >&2
    exit 1
fi
echo "windows program ($2-bit, system DLLs only): $exe"
