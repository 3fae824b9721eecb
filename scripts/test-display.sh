#!/usr/bin/env bash
# Starts or stops a private X server for the tests.
#
#   eval "$(scripts/test-display.sh start)"   # exports DISPLAY and friends
#   scripts/test-display.sh stop              # stops the server started above
#
# start prefers Xorg with the dummy driver (a real screen whose mode can be
# switched); where Xorg cannot start it falls back to Xvfb and says why the
# mode-switch checks will be skipped. It prints shell assignments:
#   DISPLAY                   the display to use
#   DEMOS_TEST_XSERVER_PID    the server's process id (for stop)
#   DEMOS_TEST_MODE_SWITCH    1 when the screen mode can be switched, else 0
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
logdir=${DEMOS_TEST_LOGDIR:-/tmp}

free_display() {
    local n
    for n in $(seq 90 190); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            echo "$n"
            return 0
        fi
    done
    return 1
}

wait_for_server() {
    local display=$1 pid=$2 i
    for i in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || return 1
        DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

start_xorg() {
    local n=$1
    command -v Xorg >/dev/null || { echo "Xorg is not installed" >&2; return 1; }
    Xorg ":$n" -config "$here/testdisplay/xorg-dummy.conf" -noreset -nolisten tcp \
        -novtswitch -sharevts +extension GLX +extension RANDR \
        -logfile "$logdir/demos-xorg-$n.log" >"$logdir/demos-xorg-$n.out" 2>&1 &
    local pid=$!
    if wait_for_server "$n" "$pid"; then
        echo "$pid"
        return 0
    fi
    kill "$pid" 2>/dev/null
    echo "Xorg with the dummy driver did not start (see $logdir/demos-xorg-$n.log)" >&2
    return 1
}

start_xvfb() {
    local n=$1
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp +extension GLX +extension RANDR \
        >"$logdir/demos-xvfb-$n.out" 2>&1 &
    local pid=$!
    if wait_for_server "$n" "$pid"; then
        echo "$pid"
        return 0
    fi
    kill "$pid" 2>/dev/null
    echo "Xvfb did not start either (see $logdir/demos-xvfb-$n.out)" >&2
    return 1
}

case "${1:-}" in
start)
    n=$(free_display) || { echo "no free display number" >&2; exit 1; }
    if pid=$(start_xorg "$n"); then
        switch=1
    else
        n=$(free_display) || exit 1
        pid=$(start_xvfb "$n") || exit 1
        switch=0
        echo "test display: Xvfb on :$n; the display-mode checks are skipped because" \
             "Xvfb cannot switch modes" >&2
    fi
    echo "export DISPLAY=:$n DEMOS_TEST_XSERVER_PID=$pid DEMOS_TEST_MODE_SWITCH=$switch"
    ;;
stop)
    pid=${DEMOS_TEST_XSERVER_PID:-}
    [ -n "$pid" ] || { echo "DEMOS_TEST_XSERVER_PID is not set" >&2; exit 1; }
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
