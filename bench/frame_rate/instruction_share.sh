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
    shares "$(ls -t "$out".* | head -1)" "$(basename "$binary")" $((last - first)) |
        tee "$build/callgrind-$name.txt"
}

# shares CALLGRIND_OUT NAME FRAMES: instructions per frame, and the own
# code's share by source folder, from callgrind_annotate's self cost per
# function ("count file:function [object]"). Own code is told by its source
# file, not its object: with instrumentation switched on in the middle of a
# frame, callgrind files some of the caller's code under the function it was
# in then (the buffer swap, in the preload). Our objects are built with
# absolute source paths; system libraries name theirs relative to their
# build trees, or not at all ("???", among them llvmpipe's compiled code).
shares() {
    local out
    out=$(realpath "$1")
    # callgrind_annotate shortens the paths below its current folder; from
    # the build folder, the sources' paths stay whole.
    (cd "$build" && callgrind_annotate --threshold=100 --show-percs=no --auto=no --inclusive=no "$out") |
        awk -v root="$root/" -v name="$2" -v frames="$3" '
        function area_of(file) {
            if (index(file, root) != 1 || index(file, "/tests/support/frame_stats/")) return ""
            if (file ~ /\/(swarm|flythrough)\//) return "scene"
            if (file ~ /\/shell\//) return "shell"
            if (file ~ /\/platform\//) return "Win32 layer"
            if (file ~ /\/bench\/floor\//) return "floor loop"
            return "other project code"
        }
        $1 ~ /^[0-9][0-9,]*$/ && NF >= 2 && $2 != "PROGRAM" {
            ir = $1; gsub(",", "", ir); total += ir
            # Code inlined from another file comes without its object.
            object = "(inlined, object not named)"
            if ($NF ~ /^\[/) { object = $NF; gsub(/[][]/, "", object); sub(/.*\//, "", object) }
            byObject[object] += ir
            file = $2; sub(/:.*/, "", file)
            area = area_of(file)
            if (area != "") { own[area] += ir; ownTotal += ir }
        }
        END {
            if (total == 0 || frames == 0) exit 1
            printf "frames %d; instructions per frame %.0f\n", frames, total / frames
            printf "  %s'"'"'s own code: %.0f per frame, %.3f %% of all\n", name, ownTotal / frames,
                100 * ownTotal / total
            for (area in own)
                printf "    %s: %.0f per frame, %.3f %%\n", area, own[area] / frames, 100 * own[area] / total
            print "  by object (top 6; ??? is code llvmpipe compiled):"
            sort = "sort -rn | head -6 | cut -f2"
            for (object in byObject)
                printf "%d\t    %s: %.2f %%\n", byObject[object], object, 100 * byObject[object] / total | sort
            close(sort)
            printf "own_per_frame %.0f\n", ownTotal / frames
        }'
}

# beyond_floor PROGRAM FLOOR: the program's own instructions per frame less
# its floor's (the floor's own code is the submission loop both share);
# nothing when either was not counted in this run.
beyond_floor() {
    local mine theirs
    mine=$(awk '$1 == "own_per_frame" { print $2 }' "$build/callgrind-$1.txt" 2>/dev/null || true)
    theirs=$(awk '$1 == "own_per_frame" { print $2 }' "$build/callgrind-$2.txt" 2>/dev/null || true)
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
