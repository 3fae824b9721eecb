#!/usr/bin/env bash
# Frame cost and start-up of both programs against the floor program, on a
# private test display, in one run:
#
#   scripts/bench-frames.sh [rounds] [seconds]     # defaults: 5 rounds, 5 s
#
# Each round runs quorvane and ylvento in each of its three draw modes, each
# followed by the floor program doing the same OpenGL work over the very
# same frames (the fly-through's cost changes with its camera, frame by
# frame). Frames are timed by a preload (bench/frame_rate) that wraps SDL's
# buffer swap and records, per frame, the moment and the CPU time of the
# process (all its threads, llvmpipe's included), the same way for the
# programs and the floor. The program's span runs for `seconds` (up to 8 x
# longer when fewer than 60 frames came) after a one-second settling time,
# from swap to swap; the floor is then timed over the same frame numbers.
# Start-up is launch to first frame presented (ylvento always starts in
# point mode, so its start-up is compared with the point floor).
#
# Builds Release programs in build/bench (DEMOS_BENCH_BUILD_DIR to change).
# Besides the rate, the CPU time per frame is reported: it suffers far less
# from other people's work on a shared machine than the wall-clock rate does.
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
echo "round,case,side,from_frame,to_frame,fps,cpu_ms_per_frame,startup_ms,after_notice_ms" >"$csv"

# frame_time FILE INDEX: the wall-clock moment and the process CPU time, in
# ns, recorded by the preload when frame INDEX (from 0) was presented.
frame_time() {
    od -An -t u8 -j $(($2 * 16)) -N 16 "$1" | awk '{ print $1, $2 }'
}

# record_side ROUND CASE SIDE TIMES FROM TO: appends the CSV line of one run
# from frames FROM..TO of its times file, and its start-up from the stats.
record_side() {
    local round=$1 name=$2 side=$3 times=$4 from=$5 to=$6
    local w1 c1 w2 c2 start first closed
    read -r w1 c1 <<<"$(frame_time "$times" "$from")"
    read -r w2 c2 <<<"$(frame_time "$times" "$to")"
    start=$(stat_field "$stats" start_ns) first=$(stat_field "$stats" first_frame_ns)
    closed=$(stat_field "$stats" box_closed_ns)
    awk -v r="$round" -v c="$name" -v s="$side" -v n=$((to - from)) -v w1="$w1" -v w2="$w2" \
        -v c1="$c1" -v c2="$c2" -v st="$start" -v fi="$first" -v cl="$closed" \
        -v a="$from" -v b="$to" 'BEGIN {
            fps = (w2 > w1) ? n / ((w2 - w1) / 1e9) : 0
            cpu = (n > 0) ? (c2 - c1) / 1e6 / n : 0
            after = (cl > 0) ? sprintf("%.1f", (fi - cl) / 1e6) : ""
            printf "%d,%s,%s,%d,%d,%.2f,%.3f,%.1f,%s\n", r, c, s, a, b, fps, cpu, (fi - st) / 1e6, after
        }' >>"$csv"
    tail -1 "$csv"
}

# measure_pair ROUND CASE: the program, then the floor over the very same
# frames. The fly-through's picture, and so the cost of a frame, changes
# with the camera frame by frame; rates taken over the same span of time
# would compare different pictures. The program goes first: its mode keys
# land at a frame that is only known once they have, and the floor is told
# to change its primitive at that frame.
measure_pair() {
    local round=$1 name=$2 presses=0 floor_args program
    case $name in
    quorvane) program=$build/quorvane floor_args=swarm ;;
    ylvento-points) program=$build/ylvento floor_args=points ;;
    ylvento-lines) program=$build/ylvento floor_args=lines presses=1 ;;
    ylvento-triangles) program=$build/ylvento floor_args=triangles presses=2 ;;
    esac
    local times=$build/frames-program.times
    DEMOS_FRAME_TIMES=$times start_watched "$stats" "$program"
    local pid=$watched_pid
    if [ "$name" = quorvane ]; then
        dismiss_notice "$pid" || { echo "bench: $name: no notice" >&2; stop_watched "$pid" >/dev/null; return 1; }
    fi
    wait_frames "$stats" 3 "$pid" 60 || { echo "bench: $name: no frames" >&2; stop_watched "$pid" >/dev/null; return 1; }
    if [ "$presses" -gt 0 ]; then
        for _ in $(seq 1 "$presses"); do xdotool key q; sleep 0.05; done
    fi
    # Settling; a key is taken before the frame that starts after it comes,
    # and frames before the triangle strip take well under a second, so the
    # mode has changed by the frame after the one in progress now.
    sleep 1
    local mode_from from to elapsed=0
    mode_from=$(($(stat_field "$stats" frames) + 1))
    from=$((mode_from + 1))
    wait_frames "$stats" $((from + 1)) "$pid" 60 || { echo "bench: $name: stalled" >&2; stop_watched "$pid" >/dev/null; return 1; }
    while :; do
        sleep 0.5
        elapsed=$((elapsed + 1))
        to=$(($(stat_field "$stats" frames) - 1))
        # Enough frames for a steady figure, fewer for the slow triangle
        # strip (seconds per frame), and never more than 8 x seconds.
        if [ $elapsed -ge $((seconds * 2)) ] && { [ $((to - from)) -ge 60 ] ||
            { [ $((to - from)) -ge 8 ] && [ $elapsed -ge $((seconds * 4)) ]; } ||
            [ $elapsed -ge $((seconds * 16)) ]; }; then
            break
        fi
    done
    stop_watched "$pid" >/dev/null
    record_side "$round" "$name" program "$times" "$from" "$to"

    times=$build/frames-floor.times
    [ "$name" = quorvane ] || floor_args="$floor_args $mode_from"
    # shellcheck disable=SC2086 # two words on purpose
    DEMOS_FRAME_TIMES=$times start_watched "$stats" "$build/bench/floor/floor" $floor_args
    pid=$watched_pid
    wait_frames "$stats" $((to + 1)) "$pid" $((60 + seconds * 40)) ||
        { echo "bench: $name floor: did not reach frame $to" >&2; stop_watched "$pid" >/dev/null; return 1; }
    stop_watched "$pid" >/dev/null
    record_side "$round" "$name" floor "$times" "$from" "$to"
}

for round in $(seq 1 "$rounds"); do
    for name in quorvane ylvento-points ylvento-lines ylvento-triangles; do
        measure_pair "$round" "$name"
    done
done

python3 "$root/bench/frame_rate/summarize.py" "$csv"

if [ "${DEMOS_BENCH_CALLGRIND:-0}" = 1 ]; then
    "$root/bench/frame_rate/instruction_share.sh" "$build"
fi
