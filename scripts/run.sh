#!/usr/bin/env bash
# Builds one program (Release, in build/release) and runs it.
#
#   scripts/run.sh quorvane
#   scripts/run.sh ylvento
#
# On a reachable display the program simply runs there until Escape. With
# no display (no $DISPLAY, or one that does not answer) it runs for a few
# seconds on a private X server instead: the start-up notice is dismissed
# with Enter, a screenshot of the window is saved (its path is printed), and
# the program is ended with Escape.
#
# DEMOS_RELEASE_BUILD_DIR chooses another build folder; DEMOS_RUN_SECONDS
# (default 4) how long a headless run shows its frames.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEMOS_RELEASE_BUILD_DIR:-$root/build/release}
seconds=${DEMOS_RUN_SECONDS:-4}
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"
# shellcheck source-path=SCRIPTDIR source=lib/program-facts.sh
. "$root/scripts/lib/program-facts.sh"

program=${1:-}
case "$program" in
ylvento | quorvane) ;;
*)
    echo "usage: $0 ylvento|quorvane" >&2
    exit 2
    ;;
esac

# Only what building and running need, not the cross-compilers and the
# test tools.
"$root/scripts/install-deps.sh" build run
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(build_jobs)" --target "$program"
exe=$build/$program

# The programs end with 1 after a normal quit and 0 when they could not
# start; the script turns that into the usual 0 for success.
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    status=0
    "$exe" || status=$?
    [ "$status" -eq 1 ] || echo "run: $program ended with exit code $status" >&2
    [ "$status" -eq 1 ]
    exit
fi

# --- No display: a private one, driven as a person would drive it ---

window_title=$(program_fact window_title)
notice_caption=$(program_fact notice_caption)
log=$build/$program-run.log
shot=$build/$program-screenshot.png
pid=""

cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    if [ -n "${DEMOS_TEST_XSERVER_PID:-}" ]; then
        "$root/scripts/test-display.sh" stop || true
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The window whose name is exactly $1, or nothing. (xdotool's own search
# does not see the names SDL gives its windows.)
window_named() {
    { xwininfo -root -children 2>/dev/null || true; } \
        | awk -v name="\"$1\":" 'index($0, name) && !found { print $1; found = 1 }'
}

is_mapped() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Waits up to $2 seconds for the window named $1 to be shown; fails early
# when the program has ended.
wait_for_window() {
    local name=$1 tenths=$(($2 * 10)) window
    while [ "$tenths" -gt 0 ]; do
        window=$(window_named "$name")
        if [ -n "$window" ] && is_mapped "$window"; then
            echo "$window"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
        tenths=$((tenths - 1))
    done
    return 1
}

# Puts the pointer on the window, so that it has the keyboard (there is no
# window manager to give it), and presses the key through XTest.
press_key_in() {
    xdotool mousemove --window "$1" 20 20 key "$2" 2>/dev/null || true
}

# Presses Enter in quorvane's notice until it has gone. A press is repeated
# only when the box is still there well after the last one: a second press
# that came after it had gone would land in the program's window.
dismiss_notice() {
    local box
    box=$(wait_for_window "$notice_caption" 20) || return 1
    for _ in $(seq 10); do
        sleep 0.1
        press_key_in "$box" Return
        for _ in $(seq 30); do
            is_mapped "$box" || return 0
            sleep 0.1
        done
    done
    return 1
}

eval "$("$root/scripts/test-display.sh" start)"
echo "run: no display here; running $program on a private X server ($DISPLAY)"

# The programs read the notice text in the locale's character set.
use_utf8_locale

"$exe" >"$log" 2>&1 &
pid=$!

# quorvane's notice comes first.
if [ "$program" = quorvane ] && ! dismiss_notice; then
    echo "run: the start-up notice did not come or did not go away" >&2
    exit 1
fi

if ! window=$(wait_for_window "$window_title" 20); then
    echo "run: the $program window did not appear (program output: $log)" >&2
    exit 1
fi
sleep "$seconds"
if import -window "$window" "$shot" 2>/dev/null || import -window root "$shot"; then
    echo "run: screenshot after $seconds s: $shot"
fi

press_key_in "$window" Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    echo "run: $program did not end on Escape; sending SIGTERM" >&2
    kill -TERM "$pid"
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
fi
status=0
wait "$pid" || status=$?
pid=""
echo "run: $program ended with exit code $status (1 is a normal quit)"
[ "$status" -eq 1 ]
