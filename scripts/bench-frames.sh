#!/usr/bin/env bash
# Frame cost and start-up of both programs against the floor program, on a
# private test display, in one run:
#
#   scripts/bench-frames.sh [rounds] [seconds]     # defaults: 5 rounds, 5 s
#
# Each round runs quorvane and ylvento in each of its three draw modes, each
# case as program, floor, floor, program: the floor program does the same
# OpenGL work, and all four runs are timed over the very same frames (the
# fly-through's cost changes with its camera, frame by frame). Frames are
# timed by a preload (tests/support/frame_stats) that wraps SDL's buffer swap and
# records, per frame, the moment and the CPU time of the process (all its
# threads, llvmpipe's included), the same way for the programs and the
# floor. The first program run's span lasts `seconds` (up to 8 x longer
# when fewer than 60 frames came) after a one-second settling time, from
# swap to swap, and sets the frames for the other three.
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
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DDEMOS_TESTS=ON \
    -DDEMOS_SANITIZE=OFF >/dev/null
cmake --build "$build" -j"$(build_jobs)" --target ylvento quorvane floor frame_stats dismiss_notice >/dev/null

# SDL's X11 message box needs a UTF-8 locale for the Cyrillic notice.
use_utf8_locale

eval "$("$root/scripts/test-display.sh" start)"
trap '"$root/scripts/test-display.sh" stop' EXIT
. "$root/bench/frame_rate/frame_run.sh"

stats=$build/frames.stats
csv=$build/frames.csv
echo "round,case,side,from_frame,to_frame,fps,cpu_ms_per_frame,startup_ms,after_notice_ms" >"$csv"

# frame_time FILE INDEX: the wall-clock moment and the process CPU time, in
# ns, recorded by the preload when frame INDEX (from 0) was presented.
frame_time() {
    od -An -t u8 -j $(($2 * 16)) -N 16 "$1" | awk '{ print $1, $2 }'
}

# record_run ROUND CASE SIDE TIMES FROM TO: appends the CSV line of one run
# from frames FROM..TO of its times file, and its start-up from the stats.
record_run() {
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

# run_program CASE [SPAN [READY]]: one run of the program. Brings it to its draw
# mode, lets it settle for a second, and sets $ready to the first frame
# that is surely drawn in the mode: a key is taken before the frame that
# starts after it comes, and the frames before the triangle strip take well
# under a second, so the mode has changed by the frame after the one in
# progress. Without SPAN the timed span runs for `seconds` (up to 8 x longer
# when fewer than 60 frames came) and $last is set to its last frame; with
# SPAN it covers that many frames, from READY when given (a case without
# keys is in its mode from the first frame). Sets $times to the run's times
# file.
run_program() {
    local name=$1 span=${2:-} given_ready=${3:-} presses=0 program elapsed=0
    case $name in
    quorvane) program=$build/quorvane ;;
    ylvento-points) program=$build/ylvento ;;
    ylvento-lines) program=$build/ylvento presses=1 ;;
    ylvento-triangles) program=$build/ylvento presses=2 ;;
    esac
    times=$build/frames-program.times
    DEMOS_FRAME_TIMES=$times start_watched "$stats" "$program"
    local pid=$watched_pid
    if [ "$name" = quorvane ]; then
        dismiss_notice || { echo "bench: $name: no notice" >&2; stop_watched "$pid" >/dev/null; return 1; }
    fi
    wait_frames "$stats" 3 "$pid" 60 || { echo "bench: $name: no frames" >&2; stop_watched "$pid" >/dev/null; return 1; }
    if [ "$presses" -gt 0 ]; then
        for _ in $(seq 1 "$presses"); do xdotool key q; sleep 0.05; done
    fi
    sleep 1
    ready=${given_ready:-$(($(stat_field "$stats" frames) + 2))}
    if [ -n "$span" ]; then
        last=$((ready + span))
        wait_frames "$stats" $((last + 1)) "$pid" $((60 + seconds * 40)) ||
            { echo "bench: $name: did not reach frame $last" >&2; stop_watched "$pid" >/dev/null; return 1; }
    else
        wait_frames "$stats" $((ready + 1)) "$pid" 60 || { echo "bench: $name: stalled" >&2; stop_watched "$pid" >/dev/null; return 1; }
        while :; do
            sleep 0.5
            elapsed=$((elapsed + 1))
            last=$(($(stat_field "$stats" frames) - 1))
            if [ $elapsed -ge $((seconds * 2)) ] && { [ $((last - ready)) -ge 60 ] ||
                { [ $((last - ready)) -ge 8 ] && [ $elapsed -ge $((seconds * 4)) ]; } ||
                [ $elapsed -ge $((seconds * 16)) ]; }; then
                break
            fi
        done
    fi
    stop_watched "$pid" >/dev/null
}

# run_floor CASE READY LAST: one run of the floor up to frame LAST, drawing
# the case's primitive from frame READY - 1 on. Sets $times.
run_floor() {
    local name=$1 ready=$2 last=$3 args
    case $name in
    quorvane) args=swarm ;;
    ylvento-*) args="${name#ylvento-} $((ready - 1))" ;;
    esac
    times=$build/frames-floor.times
    # shellcheck disable=SC2086 # the scene and the frame, two words on purpose
    DEMOS_FRAME_TIMES=$times start_watched "$stats" "$build/bench/floor/floor" $args
    local pid=$watched_pid
    wait_frames "$stats" $((last + 1)) "$pid" $((60 + seconds * 40)) ||
        { echo "bench: $name floor: did not reach frame $last" >&2; stop_watched "$pid" >/dev/null; return 1; }
    stop_watched "$pid" >/dev/null
}

# measure_round ROUND CASE: program, floor, floor, program, each timed over
# the same frames. The fly-through's picture, and so the cost of a frame,
# changes with its camera frame by frame, so rates over the same span of
# time would compare different pictures. The first program run sets the
# frames: its mode keys land at a frame that is only known once they have.
# The second program run's keys land a few frames away from the first's;
# where that matters (the line and triangle strips) a frame takes long
# enough that the camera hardly moves in between, so it is timed over as
# many frames from its own ready frame. The order program, floor, floor,
# program puts both sides at the same mean moment, so a drift of the shared
# machine's speed, or any cost of going first or second, weighs on both
# alike.
measure_round() {
    local round=$1 name=$2 ready last span
    run_program "$name" || return 1
    local first_ready=$ready first_last=$last
    span=$((last - ready))
    record_run "$round" "$name" program "$times" "$ready" "$last"
    run_floor "$name" "$first_ready" "$first_last" || return 1
    record_run "$round" "$name" floor "$times" "$first_ready" "$first_last"
    run_floor "$name" "$first_ready" "$first_last" || return 1
    record_run "$round" "$name" floor "$times" "$first_ready" "$first_last"
    case $name in
    quorvane | ylvento-points) run_program "$name" "$span" "$first_ready" || return 1 ;;
    *) run_program "$name" "$span" || return 1 ;;
    esac
    record_run "$round" "$name" program "$times" "$ready" "$last"
}

for round in $(seq 1 "$rounds"); do
    for name in quorvane ylvento-points ylvento-lines ylvento-triangles; do
        measure_round "$round" "$name"
    done
done

python3 "$root/bench/frame_rate/summarize.py" "$csv"

if [ "${DEMOS_BENCH_CALLGRIND:-0}" = 1 ]; then
    "$root/bench/frame_rate/instruction_share.sh" "$build"
fi
