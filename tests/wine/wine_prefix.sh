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
set -euo pipefail
action=${1:-}
prefix=${2:-}
[ -n "$action" ] && [ -n "$prefix" ] || { echo "usage: $0 create|remove <prefix>" >&2; exit 2; }
wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
wineserver=$(dirname "$wine")/wineserver
command -v "$wineserver" >/dev/null || wineserver=wineserver

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

end_server() {
    [ -d "$prefix" ] || return 0
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
}

case "$action" in
create)
    end_server
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    # Each step says when it fails, with its status: Wine's own messages
    # rarely tell.
    "$wine" wineboot -i \
        || { status=$?; echo "wine_prefix: wineboot -i failed ($status)" >&2; exit 1; }
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null \
        || { status=$?; echo "wine_prefix: setting the audio driver failed ($status)" >&2; exit 1; }
    # wineboot returns before the registry is written out; waiting for the
    # server to go idle makes the prefix complete.
    "$wineserver" -w \
        || { status=$?; echo "wine_prefix: waiting for wineserver failed ($status)" >&2; exit 1; }
    [ -f "$prefix/system.reg" ] || { echo "wine_prefix: $prefix was not created" >&2; exit 1; }
    mkdir -p "$prefix/locales"
    localedef -i ru_RU -f UTF-8 "$prefix/locales/ru_RU.UTF-8" \
        || { echo "wine_prefix: no ru_RU.UTF-8 locale (package locales)" >&2; exit 1; }
    ;;
remove)
    end_server
    rm -rf "$prefix"
    ;;
*)
    echo "usage: $0 create|remove <prefix>" >&2
    exit 2
    ;;
esac
