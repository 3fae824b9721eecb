#!/usr/bin/env bash
# Checks that the code compiled from our sources into a 32-bit Windows build
# does its floating-point arithmetic in SSE2, with no x87 arithmetic
# instruction (fadd, fsub, fmul, fdiv in all their forms, fsqrt, and the
# x87's transcendental and rounding instructions). The x87 loads and stores
# that the 32-bit calling convention uses to return a double are moves, not
# arithmetic, and are allowed. Prints each offending instruction with its
# object file.
#
#   scripts/check-sse2-arithmetic.sh <build folder or object files...>
set -euo pipefail
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
objects=()
for argument in "$@"; do
    if [ -d "$argument" ]; then
        while IFS= read -r -d '' object; do
            objects+=("$object")
        done < <(find "$argument" -name '*.obj' -path '*/CMakeFiles/*' -print0 | sort -z)
    else
        objects+=("$argument")
    fi
done
if [ ${#objects[@]} -eq 0 ]; then
    echo "check-sse2-arithmetic: no object files in $*" >&2
    exit 2
fi
x87_arithmetic='^f(i?(add|sub|subr|mul|div|divr)p?|sqrt|prem1?|scale|rndint|sin|cos|sincos|ptan|patan|yl2x|yl2xp1|2xm1|xtract)$'
status=0
for object in "${objects[@]}"; do
    if ! listing=$("$objdump" -d -M intel --no-show-raw-insn "$object"); then
        echo "check-sse2-arithmetic: cannot disassemble $object" >&2
        exit 2
    fi
    found=$(awk -v pattern="$x87_arithmetic" -v object="$object" '
        /^[0-9a-f]+ <.*>:$/ { function_name = $2 }
        /^ *[0-9a-f]+:\t/ {
            split($0, parts, "\t"); split(parts[2], words, " ")
            if (words[1] ~ pattern) print object ": " function_name " " parts[2]
        }' <<<"$listing")
    if [ -n "$found" ]; then
        echo "$found" >&2
        status=1
    fi
done
if [ $status -ne 0 ]; then
    echo "check-sse2-arithmetic: x87 arithmetic in the objects above" >&2
    exit 1
fi
echo "SSE2 arithmetic only: ${#objects[@]} object files"
