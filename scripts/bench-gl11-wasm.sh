#!/usr/bin/env bash
# Our OpenGL subset against its arithmetic floor (bench/gl11), compiled to
# WebAssembly as the pages are (emscripten, Release) and run under node,
# V8 being Chromium's engine:
#
#   scripts/bench-gl11-wasm.sh [runs] [frames [spans [warm-up]]]   # defaults: 3 runs, 20 15 30
#
# Each run measures ylvento's frame in the three draw modes, the subset and
# the floor taking turns span by span, after checking that the floor gives
# the subset's frame bit for bit (bench/gl11/wasm_main.cpp), and prints
#   mode N: subset X us, floor Y us, ratio Z
# per mode (the median wall-clock time per frame of the spans). After the
# runs a summary gives each mode's ratios over the runs: median, min..max.
#
# Builds in build/bench-gl11-wasm (DEMOS_BENCH_BUILD_DIR to change);
# DEMOS_WASM_FLAGS adds compiler and linker flags (-msimd128, say), best
# with a build folder of their own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEMOS_BENCH_BUILD_DIR:-$root/build/bench-gl11-wasm}
runs=${1:-3}
shift || true
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"

"$root/scripts/install-deps.sh" build web
# Debian's emscripten finds its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs

flags=${DEMOS_WASM_FLAGS:-}
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDEMOS_TESTS=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build" -j"$(build_jobs)" --target bench_gl11_wasm >/dev/null

out=$build/bench-gl11-wasm.txt
: >"$out"
for run in $(seq 1 "$runs"); do
    echo "run $run"
    # This emscripten's loader fetches the .wasm when node has fetch, which
    # cannot read a file: without it, it reads the file from disk.
    node --no-experimental-fetch "$build/bench/gl11/bench_gl11_wasm.js" "$@" | tee -a "$out"
done

echo "ratio subset / floor over $runs runs: median, min..max"
awk '/^mode [0-9]+:/ {
        mode = $2; sub(":", "", mode)
        ratios[mode] = ratios[mode] " " $NF
    }
    END {
        for (mode in ratios) {
            n = split(ratios[mode], r, " ")
            for (i = 1; i <= n; ++i)
                for (j = i + 1; j <= n; ++j)
                    if (r[j] + 0 < r[i] + 0) { t = r[i]; r[i] = r[j]; r[j] = t }
            median = (n % 2) ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
            printf "mode %s: %.2f, %.2f..%.2f\n", mode, median, r[1], r[n]
        }
    }' "$out" | sort
