#!/usr/bin/env bash
# The SSE2 check of the 32-bit Windows build (scripts/check-sse2-arithmetic.sh)
# on one source compiled both ways: it must name the x87's arithmetic in the
# x87 object and pass the SSE2 one.
#
#   sse2_check_test.sh <check script> <i686 g++>
set -uo pipefail
check=$1 compiler=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
source=$(dirname "$0")/colour_sum.cpp
"$compiler" -O2 -mfpmath=387 -c "$source" -o "$folder/x87.obj" || exit 1
"$compiler" -O2 -msse2 -mfpmath=sse -c "$source" -o "$folder/sse2.obj" || exit 1

status=0
if report=$("$check" "$folder/x87.obj" 2>&1); then
    echo "FAIL: the x87 object passed: $report"
    status=1
elif ! grep -q 'x87.obj: <.*LiftedShade.*>: fadd' <<<"$report" \
    || ! grep -q 'fdiv' <<<"$report"; then
    echo "FAIL: the x87 object failed without naming its fadd and fdiv: $report"
    status=1
fi
if ! report=$("$check" "$folder/sse2.obj" 2>&1); then
    echo "FAIL: the SSE2 object was refused: $report"
    status=1
fi
if "$check" "$folder/no-such.obj" >/dev/null 2>&1; then
    echo "FAIL: a missing object passed"
    status=1
fi
[ $status -eq 0 ] && echo "the check tells x87 arithmetic from SSE2"
exit $status
