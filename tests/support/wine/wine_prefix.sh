#!/usr/bin/env bash
# A Wine prefix of the tests' own, made fresh for every test run.
#
#   tests/support/wine/wine_prefix.sh create <prefix> --locale=<name> --locale-dir=<folder> [NAME=value...]
#       removes any old one first
#   tests/support/wine/wine_prefix.sh remove <prefix> [the same]
#       ends its wineserver, deletes it
#
# The NAME=value settings are Wine's own (tests/support/wine/wine_tests.cmake's
# WINE_SETTINGS, where the tests read them too), given to every Wine command
# here with WINEPREFIX. WINE (default: wine64 from PATH or /usr/lib/wine)
# names the loader. The prefix is initialised on the display in DISPLAY so
# that Wine's desktop process starts there.
#
# create also chooses ALSA as Wine's audio driver (so that the tests can
# point ALSA's default device at a file, whatever sound server the machine
# runs) and compiles the locale (a Russian UTF-8 one: under it Wine's ANSI
# code page is Windows-1251) into the locale folder for LOCPATH, so that
# the system need not have that locale generated.
#
# Wine's error messages of every step go to <prefix>.log beside the prefix;
# a failed step prints them with the prefix's processes.
set -euo pipefail
usage() {
    echo "usage: $0 create|remove <prefix> --locale=<name> --locale-dir=<folder> [NAME=value...]" >&2
    exit 2
}
action=${1:-}
prefix=${2:-}
[ -n "$action" ] && [ -n "$prefix" ] || usage
shift 2
locale=""
locale_dir=""
settings=()
for argument in "$@"; do
    case "$argument" in
    --locale=*) locale=${argument#--locale=} ;;
    --locale-dir=*) locale_dir=${argument#--locale-dir=} ;;
    *=*) settings+=("$argument") ;;
    *) usage ;;
    esac
done
[ -n "$locale" ] && [ -n "$locale_dir" ] || usage
wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
wineserver=$(dirname "$wine")/wineserver
command -v "$wineserver" >/dev/null || wineserver=wineserver

# Wine's programs are started by their files: a name Wine cannot find as a
# file goes to Wine's start.exe, and in a new prefix
# C:\windows\system32\wineboot.exe does not exist before the first boot has
# made it. start.exe then waits for that boot and looks the name up through
# ShellExecuteEx, which now and then fails there ("ShellExecuteEx failed:
# Internal error", exit status 1) while the boot's background work still runs.
wineboot=wineboot
reg=reg
loader_dir=$(dirname "$(readlink -f "$wine")")
for candidate in "$loader_dir/x86_64-windows" "$loader_dir/../lib/wine/x86_64-windows" \
                 /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/local/lib/wine/x86_64-windows; do
    if [ -f "$candidate/wineboot.exe" ] && [ -f "$candidate/reg.exe" ]; then
        wineboot=$candidate/wineboot.exe
        reg=$candidate/reg.exe
        break
    fi
done
log=$prefix.log

# Given to the Wine commands alone, so that the helpers this script runs do
# not name the prefix and count among its processes.
unset WINEPREFIX
wine_settings=(env WINEPREFIX="$prefix" "${settings[@]}")

parent_of() {
    sed 's/.*) [A-Za-z] //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1
}

# Whether the process is this script, one it runs, or one that started it.
related() {
    local pid=$1 up=$$
    while [ "$pid" -gt 1 ] 2>/dev/null; do
        [ "$pid" != $$ ] || return 0
        pid=$(parent_of "$pid")
    done
    while [ "$up" -gt 1 ] 2>/dev/null; do
        [ "$up" != "$1" ] || return 0
        up=$(parent_of "$up")
    done
    return 1
}

# The processes that name the prefix: every process Wine runs for it has it
# in its environment, and a Wine test program has it on its command line
# (--wine-env=WINEPREFIX=...).
prefix_pids() {
    local pid
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$prefix" ||
            tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" |
                grep -qxF -- "--wine-env=WINEPREFIX=$prefix"; then
            related "$pid" || echo "$pid"
        fi
    done
}

# One line a process: its id, its state and its command line.
describe_pids() {
    local pid
    for pid in "$@"; do
        echo "  $pid $(sed 's/.*) \([A-Za-z]\) .*/\1/' "/proc/$pid/stat" 2>/dev/null)" \
             "$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")"
    done
    [ $# -gt 0 ] || echo "  none"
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
    # shellcheck disable=SC2046
    describe_pids $(prefix_pids) >&2
    exit 1
}

# A run killed before its clean-up leaves processes behind: ctest ends a
# test at its time limit but not what the test started (a program, its Wine
# session), and a test program orphaned by a killed ctest goes on to its
# tear-down, which ends the prefix's wineserver. Any of them would end or
# use this run's session of the same prefix, and wineserver -k no longer
# reaches those of a prefix that was deleted since; they are ended by id.
end_leftovers() {
    local pids
    pids=$(prefix_pids)
    [ -n "$pids" ] || return 0
    echo "wine_prefix: ending what an earlier run left running for $prefix:" >&2
    # shellcheck disable=SC2086
    describe_pids $pids >&2
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null || true
}

end_server() {
    [ -d "$prefix" ] || return 0
    "${wine_settings[@]}" "$wineserver" -k 2>/dev/null || true
    "${wine_settings[@]}" "$wineserver" -w 2>/dev/null || true
}

# The wineserver keeps its socket and lock in a folder named after the
# prefix's device and inode, server-<dev>-<inode> in hexadecimal, inside a
# folder of its own in the temporary folder (Debian's Wine: wine-XXXXXX;
# upstream's: .wine-<uid>). Nothing removes it with the prefix; this does,
# once the server has ended.
remove_server_folder() {
    [ -d "$prefix" ] || return 0
    local name folder
    name=$(printf 'server-%x-%x' "0x$(stat -c %D "$prefix")" "$(stat -c %i "$prefix")")
    for folder in "${TMPDIR:-/tmp}"/wine-*/"$name" "${TMPDIR:-/tmp}/.wine-$(id -u)/$name"; do
        [ -d "$folder" ] || continue
        rm -rf "$folder"
        rmdir "$(dirname "$folder")" 2>/dev/null || true
    done
}

# Each Wine step runs in a session of its own: Debian's wineserver ends as
# soon as its last program has ended, so a step started right after the
# previous one would meet that session shutting down (or join the first
# boot's background work). Waiting for the server to end also writes the
# registry out.
wait_for_server() {
    local status=0
    timeout 120 "${wine_settings[@]}" "$wineserver" -w || status=$?
    [ $status -ne 124 ] || fail "the prefix's session did not end within 120 s"
    [ $status -eq 0 ] || fail "waiting for wineserver to end failed ($status)"
}

case "$action" in
create)
    end_server
    end_leftovers
    remove_server_folder
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    : >"$log"
    "${wine_settings[@]}" "$wine" "$wineboot" -i 2>>"$log" || fail "$wineboot -i failed ($?)"
    wait_for_server
    [ -f "$prefix/system.reg" ] || fail "$prefix was not created"
    # reg writes its own error messages to standard output.
    output=$("${wine_settings[@]}" "$wine" "$reg" add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f \
        2>>"$log") ||
        fail "setting the audio driver failed ($?): $output"
    wait_for_server
    # ru_RU.UTF-8: the language and territory ru_RU in the charmap UTF-8.
    mkdir -p "$locale_dir"
    localedef -i "${locale%%.*}" -f "${locale#*.}" "$locale_dir/$locale" \
        || fail "no $locale locale (package locales)"
    ;;
remove)
    end_server
    remove_server_folder
    rm -rf "$prefix" "$log" "$locale_dir"
    ;;
*)
    usage
    ;;
esac
