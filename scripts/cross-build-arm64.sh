#!/usr/bin/env bash
# Cross-compiles both Linux programs for arm64 (cmake/aarch64-linux-gnu.cmake)
# together with the call-recording preload, into build/arm64, for the
# call-stream check, which runs them under qemu-aarch64 on the test display.
#
#   scripts/cross-build-arm64.sh     # then: qemu-aarch64 -L / build/arm64/ylvento
#
# DEMOS_ARM64_BUILD_DIR chooses another folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEMOS_ARM64_BUILD_DIR:-$root/build/arm64}
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"

"$root/scripts/install-deps.sh" build arm64
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DDEMOS_CALL_RECORDER=ON
cmake --build "$build" -j"$(build_jobs)"
for file in quorvane ylvento libcall_record.so; do
    if ! file -L "$build/$file" | grep -q 'ARM aarch64'; then
        echo "cross-build-arm64: $build/$file is not an arm64 program" >&2
        exit 1
    fi
done
echo "arm64 programs and call recorder: $build"
