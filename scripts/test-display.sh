#!/usr/bin/env bash
# Starts or stops a private X server: the one way the scripts and the tests
# get a display of their own.
#
#   eval "$(scripts/test-display.sh start)"   # exports DISPLAY and friends
#   scripts/test-display.sh stop              # stops the server started above
#   scripts/test-display.sh start --no-glx    # a server without GLX
#   scripts/test-display.sh start --xvfb      # Xvfb only, never Xorg
#
# start prefers Xorg with the dummy driver (a real screen whose mode can be
# switched); where Xorg cannot start it falls back to Xvfb and says why the
# mode-switch checks will be skipped. The server picks a free display number
# itself and reports it once it accepts connections (-displayfd), so two
# servers started at once never race for a number. It prints shell
# assignments:
#   DISPLAY                   the display to use
#   DEMOS_TEST_XSERVER_PID    the server's process id (for stop)
#   DEMOS_TEST_MODE_SWITCH    1 when the screen mode can be switched, else 0
# The server's output and log stay in $DEMOS_TEST_LOGDIR (default /tmp) as
# demos-xorg-<server pid>.out and .log (demos-xvfb-… for Xvfb) while it runs;
# stop removes them. A server that did not start leaves its own for reading.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
logdir=${DEMOS_TEST_LOGDIR:-/tmp}

# Whether the process runs; a server nobody reaped yet counts as gone.
alive() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}

stop_server() {
    local pid=$1
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do alive "$pid" || return 0; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    return 0
}

# launch LOG COMMAND...: starts the server with -displayfd and waits up to
# 20 s for its display number; sets server_pid and server_display.
launch() {
    local log=$1 numbers
    shift
    numbers=$(mktemp "$logdir/demos-display-XXXXXX")
    # The server must not inherit a sanitizer preload of the caller.
    env -u LD_PRELOAD "$@" -displayfd 3 3>"$numbers" >"$log" 2>&1 &
    server_pid=$!
    server_display=""
    for _ in $(seq 1 200); do
        server_display=$(sed -n '/^[0-9][0-9]*$/{p;q;}' "$numbers")
        [ -n "$server_display" ] && break
        alive "$server_pid" || break
        sleep 0.1
    done
    rm -f "$numbers"
    if [ -n "$server_display" ]; then
        # Named after the server, so that stop finds them (the server keeps
        # writing into the files it opened).
        local name=${log%-*.out} file
        for file in "$name-$$.out" "$name-$$.log"; do
            [ ! -e "$file" ] || mv "$file" "${file/-$$./-$server_pid.}"
        done
        return 0
    fi
    stop_server "$server_pid"
    echo "$1 did not start (see $log)" >&2
    return 1
}

start() {
    local glx=+extension use_xorg=1 switch=0
    for option in "$@"; do
        case $option in
        --no-glx) glx=-extension ;;
        --xvfb) use_xorg=0 ;;
        *) echo "test-display: unknown option $option" >&2; return 2 ;;
        esac
    done
    if [ $use_xorg -eq 1 ] && ! command -v Xorg >/dev/null; then
        echo "Xorg is not installed" >&2
        use_xorg=0
    fi
    if [ $use_xorg -eq 1 ] &&
        launch "$logdir/demos-xorg-$$.out" Xorg -config "$here/testdisplay/xorg-dummy.conf" \
            -noreset -nolisten tcp -novtswitch -sharevts $glx GLX +extension RANDR \
            -logfile "$logdir/demos-xorg-$$.log"; then
        switch=1
    else
        launch "$logdir/demos-xvfb-$$.out" Xvfb -screen 0 1280x1024x24 -nolisten tcp \
            $glx GLX +extension RANDR || return 1
        [ $use_xorg -eq 0 ] ||
            echo "test display: Xvfb on :$server_display; the display-mode checks are" \
                 "skipped because Xvfb cannot switch modes" >&2
    fi
    echo "export DISPLAY=:$server_display DEMOS_TEST_XSERVER_PID=$server_pid" \
         "DEMOS_TEST_MODE_SWITCH=$switch"
}

case "${1:-}" in
start)
    shift
    start "$@"
    ;;
stop)
    pid=${DEMOS_TEST_XSERVER_PID:-}
    [ -n "$pid" ] || { echo "DEMOS_TEST_XSERVER_PID is not set" >&2; exit 1; }
    stop_server "$pid"
    rm -f "$logdir/demos-xorg-$pid.out" "$logdir/demos-xorg-$pid.log" \
        "$logdir/demos-xvfb-$pid.out" "$logdir/demos-xvfb-$pid.log"
    ;;
*)
    echo "usage: $0 start [--no-glx] [--xvfb] | stop" >&2
    exit 2
    ;;
esac
