#!/usr/bin/env bash
# Frame cost and start-up of both programs against the floor program, on a
# private test display, in one run:
#
#   scripts/bench-frames.sh [rounds] [seconds]     # defaults: 5 rounds, 5 s
#
# Each round runs quorvane and ylvento in each of its three draw modes, each
# right next to the floor program doing the same OpenGL work (the order
# alternates between rounds, so a slow spell of the shared machine hits both
# sides alike). Frames are counted by a preload (bench/frame_rate) that wraps
# SDL's buffer swap, the same way for the programs and the floor. A case's
# rate is taken over `seconds` (up to 8 x longer when fewer than 60 frames
# came) after a one-second settling time, from swap to swap; start-up is
# launch to first frame presented (ylvento always starts in point mode, so
# its start-up is compared with the point floor).
#
# Builds Release programs in build/bench (DEMOS_BENCH_BUILD_DIR to change).
# Besides the rate, the CPU time per frame of the process (all its threads,
# llvmpipe's included) is reported: it suffers far less from other people's
# work on a shared machine than the wall-clock rate does.
#
# Writes the raw figures to $build/frames.csv and prints the summary tables
# (medians with the spread min..max over the rounds) in Markdown.
#
# DEMOS_BENCH_CALLGRIND=1 also counts instructions with callgrind
# (bench/frame_rate/instruction_share.sh) and prints the own-code shares.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEMOS_BENCH_BUILD_DIR:-$root/build/bench}
rounds=${1:-5}
seconds=${2:-5}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DDEMOS_TESTS=ON \
    -DDEMOS_SANITIZE=OFF >/dev/null
cmake --build "$build" -j2 --target ylvento quorvane floor frame_stats >/dev/null

# SDL's X11 message box needs a UTF-8 locale for the Cyrillic notice.
case "$(locale charmap 2>/dev/null)" in UTF-8) ;; *) export LC_ALL=C.UTF-8 ;; esac

eval "$("$root/scripts/test-display.sh" start)"
trap '"$root/scripts/test-display.sh" stop' EXIT
export FRAME_STATS_LIB=$build/bench/frame_rate/libframe_stats.so
. "$root/bench/frame_rate/frame_run.sh"

stats=$build/frames.stats
csv=$build/frames.csv
echo "round,case,side,fps,cpu_ms_per_frame,startup_ms,after_notice_ms" >"$csv"

# User and system time of all the process's threads, in clock ticks.
cpu_ticks() {
    cut -d')' -f2 "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
ticks_per_s=$(getconf CLK_TCK)

# measure_one ROUND CASE SIDE: one run of a program ("program") or of its
# floor ("floor"); appends a CSV line.
measure_one() {
    local round=$1 name=$2 side=$3 presses=0 floor_arg program
    case $name in
    quorvane) program=$build/quorvane floor_arg=swarm ;;
    ylvento-points) program=$build/ylvento floor_arg=points ;;
    ylvento-lines) program=$build/ylvento floor_arg=lines presses=1 ;;
    ylvento-triangles) program=$build/ylvento floor_arg=triangles presses=2 ;;
    esac
    if [ "$side" = program ]; then
        start_watched "$stats" "$program"
    else
        start_watched "$stats" "$build/bench/floor/floor" "$floor_arg"
        presses=0
    fi
    local pid=$watched_pid
    if [ "$name" = quorvane ] && [ "$side" = program ]; then
        dismiss_notice "$pid" || { echo "bench: $name: no notice" >&2; stop_watched "$pid" >/dev/null; return 1; }
    fi
    wait_frames "$stats" 3 "$pid" 60 || { echo "bench: $name $side: no frames" >&2; stop_watched "$pid" >/dev/null; return 1; }
    if [ "$presses" -gt 0 ]; then
        for _ in $(seq 1 "$presses"); do xdotool key q; sleep 0.05; done
    fi
    sleep 1
    local f1 t1 f2 t2 c1 c2 elapsed=0
    f1=$(stat_field "$stats" frames) t1=$(stat_field "$stats" last_frame_ns) c1=$(cpu_ticks "$pid")
    while :; do
        sleep 0.5
        elapsed=$((elapsed + 1))
        f2=$(stat_field "$stats" frames)
        # Enough frames for a steady figure, fewer for the slow triangle
        # strip (seconds per frame), and never more than 8 x seconds.
        if [ $elapsed -ge $((seconds * 2)) ] && { [ $((f2 - f1)) -ge 60 ] ||
            { [ $((f2 - f1)) -ge 8 ] && [ $elapsed -ge $((seconds * 4)) ]; } ||
            [ $elapsed -ge $((seconds * 16)) ]; }; then
            break
        fi
    done
    f2=$(stat_field "$stats" frames) t2=$(stat_field "$stats" last_frame_ns) c2=$(cpu_ticks "$pid")
    local start first closed
    start=$(stat_field "$stats" start_ns) first=$(stat_field "$stats" first_frame_ns)
    closed=$(stat_field "$stats" box_closed_ns)
    stop_watched "$pid" >/dev/null
    awk -v r="$round" -v c="$name" -v s="$side" -v f1="$f1" -v f2="$f2" -v t1="$t1" -v t2="$t2" \
        -v st="$start" -v fi="$first" -v cl="$closed" -v c1="$c1" -v c2="$c2" -v hz="$ticks_per_s" 'BEGIN {
            fps = (t2 > t1) ? (f2 - f1) / ((t2 - t1) / 1e9) : 0
            cpu = (f2 > f1) ? (c2 - c1) * 1000 / hz / (f2 - f1) : 0
            after = (cl > 0) ? sprintf("%.1f", (fi - cl) / 1e6) : ""
            printf "%d,%s,%s,%.2f,%.3f,%.1f,%s\n", r, c, s, fps, cpu, (fi - st) / 1e6, after
        }' >>"$csv"
    tail -1 "$csv"
}

for round in $(seq 1 "$rounds"); do
    for name in quorvane ylvento-points ylvento-lines ylvento-triangles; do
        if [ $((round % 2)) -eq 1 ]; then
            measure_one "$round" "$name" program
            measure_one "$round" "$name" floor
        else
            measure_one "$round" "$name" floor
            measure_one "$round" "$name" program
        fi
    done
done

python3 "$root/bench/frame_rate/summarize.py" "$csv"

if [ "${DEMOS_BENCH_CALLGRIND:-0}" = 1 ]; then
    "$root/bench/frame_rate/instruction_share.sh" "$build"
fi
