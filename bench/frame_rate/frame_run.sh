# Shell helpers shared by the frame-cost benchmark and the instruction
# count (instruction_share.sh): start a program or the floor with the
# frame-watching preload, bring it to the point where it renders, read its
# figures, and end it. Sourced, not run.
#
# Needs DISPLAY, and $build set to a build folder with the tests' support
# built (DEMOS_TESTS=ON; targets frame_stats and dismiss_notice).

# The tests' support tools in the build folder: the preload and the notice
# dismisser.
FRAME_STATS_LIB=$build/tests/support/frame_stats/libframe_stats.so

# Prints one field of a stats file (0 while the file is not written yet).
stat_field() {
    local file=$1 name=$2 value
    value=$(awk -v n="$name" '$1 == n { print $2; exit }' "$file" 2>/dev/null)
    echo "${value:-0}"
}

# Dismisses quorvane's notice as soon as it is up. The wait for it is
# generous (default 60 s): under valgrind the box takes tens of seconds.
dismiss_notice() {
    "$build/tests/support/dismiss_notice" "${1:-60}"
}

# Waits until the stats file shows at least n frames; fails when the
# process ends first or after timeout seconds.
wait_frames() {
    local file=$1 n=$2 pid=$3 timeout=${4:-30} i
    for i in $(seq 1 $((timeout * 20))); do
        [ "$(stat_field "$file" frames)" -ge "$n" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# start_watched STATS_FILE COMMAND... : starts the command in the background
# with the preload (after any preload already set), and sets $watched_pid.
start_watched() {
    local file=$1
    shift
    rm -f "$file"
    DEMOS_FRAME_STATS=$file DEMOS_FRAME_T0=$(date +%s%N) \
        LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD }$FRAME_STATS_LIB" "$@" &
    watched_pid=$!
}

# Ends the process the way a user's system would (SIGTERM) and waits for it;
# prints its exit code (call it in the starting shell, not in $(...)).
stop_watched() {
    local pid=$1 i
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    local code=0
    wait "$pid" 2>/dev/null || code=$?
    echo "$code"
}
