#!/usr/bin/env bash
# Instructions per frame, and how many of them are the programs' own code
# (scene, shell, Win32 layer), counted by callgrind, which is repeatable
# where timings on a shared machine are not; the floor program is counted
# the same way, so the own code a program runs beyond its floor's stands out.
#
#   bench/frame_rate/instruction_share.sh BUILD_DIR [frames] ["case..."]
#   cases: quorvane floor-swarm ylvento floor-points (default: all four)
#
# BUILD_DIR holds a Release build with -g (scripts/bench-frames.sh makes
# one). Needs DISPLAY; without it a private test display is started.
# Counting starts after 10 frames and covers `frames` frames (default 20),
# drawn as points; the own-code work does not depend on the draw mode.
#
# llvmpipe is told to rasterise on the calling thread (LP_NUM_THREADS=0) so
# that every instruction of a frame is counted in one place; the code it
# compiles for the shaders shows up as "???" (no object).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: instruction_share.sh BUILD_DIR [frames]}
count=${2:-20}
if [ -z "${DISPLAY:-}" ]; then
    eval "$("$root/scripts/test-display.sh" start)"
    trap '"$root/scripts/test-display.sh" stop' EXIT
fi
case "$(locale charmap 2>/dev/null)" in UTF-8) ;; *) export LC_ALL=C.UTF-8 ;; esac
. "$root/bench/frame_rate/frame_run.sh"

# count_one NAME BINARY [ARG]: counts `count` frames of the binary and prints
# the shares.
count_one() {
    local name=$1 binary=$2 arg=${3:-}
    local stats=$build/callgrind-$name.stats out=$build/callgrind-$name.out
    rm -f "$out" "$out".*
    # Instrumentation stays off through start-up and the first frames (the
    # scene fill, and llvmpipe compiling its shaders with LLVM, which would
    # take long to count) and is switched on once frames come steadily.
    LP_NUM_THREADS=0 start_watched "$stats" valgrind --tool=callgrind --instr-atstart=no \
        --callgrind-out-file="$out" "$binary" $arg
    local pid=$watched_pid
    [ "$name" = quorvane ] && dismiss_notice
    wait_frames "$stats" 10 "$pid" 600
    callgrind_control -i on "$pid" >/dev/null
    callgrind_control -z "$pid" >/dev/null
    local first last
    first=$(stat_field "$stats" frames)
    wait_frames "$stats" $((first + count)) "$pid" 1200
    callgrind_control -d "$pid" >/dev/null
    last=$(stat_field "$stats" frames)
    stop_watched "$pid" >/dev/null
    echo "== $name (frames $first..$last)"
    python3 "$root/bench/frame_rate/callgrind_share.py" "$(ls -t "$out".* | head -1)" "$binary" \
        $((last - first)) | tee "$build/callgrind-$name.txt"
}

# beyond_floor PROGRAM FLOOR: the program's own instructions per frame less
# its floor's (the floor's own code is the submission loop both share).
beyond_floor() {
    local mine theirs
    mine=$(awk '$1 == "own_per_frame" { print $2 }' "$build/callgrind-$1.txt" 2>/dev/null)
    theirs=$(awk '$1 == "own_per_frame" { print $2 }' "$build/callgrind-$2.txt" 2>/dev/null)
    [ -n "$mine" ] && [ -n "$theirs" ] &&
        echo "$1: own code $mine per frame, floor's $theirs, beyond the floor $((mine - theirs))"
    return 0
}

for name in ${3:-quorvane floor-swarm ylvento floor-points}; do
    case $name in
    quorvane | ylvento) count_one "$name" "$build/$name" ;;
    floor-swarm) count_one "$name" "$build/bench/floor/floor" swarm ;;
    floor-points) count_one "$name" "$build/bench/floor/floor" points ;;
    esac
done
beyond_floor quorvane floor-swarm
beyond_floor ylvento floor-points
