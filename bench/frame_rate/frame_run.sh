# Shell helpers shared by the frame-cost benchmark and the long run: start a
# program or the floor with the frame-watching preload, bring it to the point
# where it renders, read its figures, and end it. Sourced, not run.
#
# Needs DISPLAY, and FRAME_STATS_LIB set to the built libframe_stats.so.

# The notice box's caption; xdotool's name search does not always match the
# box, so it is looked up in the whole window tree.
notice_caption="Brannok SoftWare and Ylvento V1.1 Presend"

# Prints one field of a stats file (0 while the file is not written yet).
stat_field() {
    local file=$1 name=$2 value
    value=$(awk -v n="$name" '$1 == n { print $2; exit }' "$file" 2>/dev/null)
    echo "${value:-0}"
}

# Prints the notice's window id, nothing while there is none (and succeeds
# either way, so a caller under `set -e -o pipefail` goes on asking).
notice_window() {
    xwininfo -root -tree 2>/dev/null | grep -F "\"$notice_caption\"" | awk '{ print $1; exit }' || true
}

# Dismisses quorvane's notice as soon as it is up: focus, Return, again if
# the box did not take the key yet.
dismiss_notice() {
    local pid=$1 id="" i
    # Generous limits: under valgrind the box takes tens of seconds.
    for i in $(seq 1 3000); do
        id=$(notice_window)
        [ -n "$id" ] && break
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.02
    done
    [ -n "$id" ] || return 1
    for i in $(seq 1 300); do
        xdotool windowfocus "$id" 2>/dev/null
        xdotool key Return 2>/dev/null
        sleep $([ "$i" -lt 10 ] && echo 0.05 || echo 0.2)
        [ -z "$(notice_window)" ] && return 0
    done
    return 1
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

# Waits up to timeout seconds for the process to end by itself and sets
# $exit_code to its exit code, or to "hung" after killing it. Not in a
# subshell: only the shell that started the process can wait for it.
wait_exit() {
    local pid=$1 timeout=${2:-10} i
    exit_code=0
    for i in $(seq 1 $((timeout * 20))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        exit_code=hung
        return
    fi
    wait "$pid" 2>/dev/null || exit_code=$?
}
