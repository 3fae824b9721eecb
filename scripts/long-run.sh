#!/usr/bin/env bash
# The long run: the long-run test of the test suite (tests/longrun), run for
# many more frames. Each program renders at least `frames` frames (default
# 100,000) under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# on a private test display, ylvento cycling its draw modes and nudging its
# aim with keys as it goes. The test passes when resident memory (VmRSS) is
# flat after the settling frames, the program ends with code 1 on Escape,
# and no sanitizer reported anything. Run by hand; it takes tens of minutes
# per program.
#
#   scripts/long-run.sh [frames] [program...]     # programs: ylvento quorvane
#
# Builds in build/longrun (DEMOS_LONGRUN_BUILD_DIR to change).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEMOS_LONGRUN_BUILD_DIR:-$root/build/longrun}
frames=${1:-100000}
shift || true
programs=${*:-ylvento quorvane}
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DDEMOS_SANITIZE=ON -DDEMOS_TESTS=ON \
    >/dev/null || exit 1
cmake --build "$build" -j"$(build_jobs)" --target longrun_test >/dev/null || exit 1

use_utf8_locale
eval "$("$root/scripts/test-display.sh" start)" || exit 1
trap '"$root/scripts/test-display.sh" stop' EXIT

filter=""
for program in $programs; do
    filter+="*LongRun.*/$program:"
done
DEMOS_LONGRUN_FRAMES=$frames "$build/tests/longrun/longrun_test" --gtest_filter="${filter%:}"
