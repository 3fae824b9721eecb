#!/bin/sh
# Starts a program of a Windows build under Wine, as every test that runs
# one does (tests/support/wine/wine_session.cpp and the call-stream check's
# tests/callstream/targets/wine.py): the one place that readies Wine's
# environment and builds the probe's command line.
#
#   run_under_wine.sh <loader> <program> [<argument>...]
#       runs the program (a path, or a name Wine finds itself such as "reg")
#       through the loader.
#   run_under_wine.sh --probe=<probe> --exit-code-file=<file> <loader> <program>
#       has the probe (tests/support/wine/probe/wine_probe.exe) start the
#       program as another Windows program starts it, wait for it, and
#       write the exit code Windows gives it to <file>: a decimal number and
#       nothing else, which appears only once the program has ended. The
#       loader's own exit status is not the program's exit code to rely on:
#       the wineserver kills a process whose Linux side is slow to go after
#       it has ended for Windows, and the loader then ends by SIGKILL. The
#       file is read instead of the program's output, which may say
#       anything. <file> and <program> are absolute Linux paths.
#
# The loader replaces this script (exec): the caller's process is the
# loader's, so waiting for it, its exit status and killing its process
# tree work as on the loader itself. The environment and the working
# directory the caller gives reach the program.
set -eu

usage() {
    echo "usage: run_under_wine.sh [--probe=<probe> --exit-code-file=<file>]" \
        "<loader> <program> [<argument>...]" >&2
    exit 2
}

fail() {
    echo "run_under_wine.sh: $*" >&2
    exit 2
}

# Wine shows the Linux file system as drive Z:.
windows_path() {
    case $1 in
        /*) printf 'Z:%s' "$1" | tr / "\\\\" ;;
        *) fail "$1 is not an absolute path" ;;
    esac
}

probe=
code_file=
while [ $# -gt 0 ]; do
    case $1 in
        --probe=*) probe=${1#--probe=} ;;
        --exit-code-file=*) code_file=${1#--exit-code-file=} ;;
        --*) usage ;;
        *) break ;;
    esac
    shift
done
# The file appears only when this run's program has ended; one left by an
# earlier run must not be read for it, even when this run fails to start.
if [ -n "$code_file" ]; then
    rm -f "$code_file" "$code_file.part"
fi
[ $# -ge 2 ] || usage
loader=$1
program=$2
shift 2
[ -x "$loader" ] || fail "no Wine loader $loader"

# Wine is not built with the sanitizers: a sanitized test run's preload of
# their runtime must not reach it.
unset LD_PRELOAD

if [ -z "$probe" ] && [ -z "$code_file" ]; then
    exec "$loader" "$program" "$@"
fi
if [ -z "$probe" ] || [ -z "$code_file" ] || [ $# -ne 0 ]; then
    usage
fi
[ -f "$probe" ] || fail "no probe $probe"
[ -f "$program" ] || fail "no program $program"
program_path=$(windows_path "$program")
code_path=$(windows_path "$code_file")
exec "$loader" "$probe" --run "$program_path" "$code_path"
