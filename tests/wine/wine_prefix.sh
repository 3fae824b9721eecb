#!/usr/bin/env bash
# A Wine prefix of the tests' own, made fresh for every test run.
#
#   tests/wine/wine_prefix.sh create <prefix>   # removes any old one first
#   tests/wine/wine_prefix.sh remove <prefix>   # ends its wineserver, deletes it
#
# WINE (default: wine64 from PATH or /usr/lib/wine) names the loader. The
# prefix gets neither Mono nor Gecko (nothing here uses .NET or HTML, and
# installing them would ask for downloads), and is initialised on the display
# in DISPLAY so that Wine's desktop process starts there.
#
# create also chooses ALSA as Wine's audio driver (so that the tests can
# point ALSA's default device at a file, whatever sound server the machine
# runs) and compiles a Russian UTF-8 locale into <prefix>/locales for
# LOCPATH: under it Wine's ANSI code page is Windows-1251, and the system
# need not have that locale generated.
#
# Wine's error messages of every step go to <prefix>.log beside the prefix;
# a failed step prints them with the prefix's processes.
set -euo pipefail
action=${1:-}
prefix=${2:-}
[ -n "$action" ] && [ -n "$prefix" ] || { echo "usage: $0 create|remove <prefix>" >&2; exit 2; }
wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
wineserver=$(dirname "$wine")/wineserver
command -v "$wineserver" >/dev/null || wineserver=wineserver
log=$prefix.log

export WINEPREFIX=$prefix WINEDEBUG=-all,err+all WINEDLLOVERRIDES="mscoree,mshtml="

# Every process Wine runs for the prefix has it in its environment.
prefix_processes() {
    local pid found=0
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$pid" != $$ ] || continue
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$prefix" || continue
        echo "  $pid $(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" \
             "$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")"
        found=1
    done
    [ $found -eq 1 ] || echo "  none"
}

# fail MESSAGE: says what failed, what Wine logged and what the prefix still
# runs, and ends the script.
fail() {
    echo "wine_prefix: $*" >&2
    if [ -s "$log" ]; then
        echo "wine_prefix: Wine's messages ($log):" >&2
        cat "$log" >&2
    fi
    echo "wine_prefix: processes of $prefix:" >&2
    prefix_processes >&2
    exit 1
}

end_server() {
    [ -d "$prefix" ] || return 0
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
}

# Each Wine step runs in a session of its own: Debian's wineserver ends as
# soon as its last program has ended, so a step started right after the
# previous one would meet that session shutting down (or join the first
# boot's background work). Waiting for the server to end also writes the
# registry out.
wait_for_server() {
    local status=0
    timeout 120 "$wineserver" -w || status=$?
    [ $status -ne 124 ] || fail "the prefix's session did not end within 120 s"
    [ $status -eq 0 ] || fail "waiting for wineserver to end failed ($status)"
}

case "$action" in
create)
    end_server
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    : >"$log"
    "$wine" wineboot -i 2>>"$log" || fail "wineboot -i failed ($?)"
    wait_for_server
    [ -f "$prefix/system.reg" ] || fail "$prefix was not created"
    # reg writes its own error messages to standard output.
    output=$("$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f 2>>"$log") ||
        fail "setting the audio driver failed ($?): $output"
    wait_for_server
    mkdir -p "$prefix/locales"
    localedef -i ru_RU -f UTF-8 "$prefix/locales/ru_RU.UTF-8" \
        || fail "no ru_RU.UTF-8 locale (package locales)"
    ;;
remove)
    end_server
    rm -rf "$prefix" "$log"
    ;;
*)
    echo "usage: $0 create|remove <prefix>" >&2
    exit 2
    ;;
esac
