# shellcheck shell=bash
# What the tests of the emulation scripts share (tests/windows/
# i386_emulation_test.sh, tests/release/arm64_emulation_test.sh): they run
# in a new user and mount namespace, where the kernel (6.7 and later) gives
# binfmt_misc a fresh instance with no entries, so nothing they register or
# remove reaches the machine's own. Sourced, not run, by a test started as
#
#   <test> <scripts folder>
#
# It starts the test again inside such a namespace (or reports it skipped
# where there is none), mounts binfmt_misc there, and gives the test
#
#   binfmt     where binfmt_misc is mounted
#   folder     a folder of the test's own, removed at its end
#   status     0 until fail is called; the test exits with it
#   fail <what>                          reports a failed check
#   expect <code> <text> <command...>    runs the command and fails unless it
#                                        exits with code and its output holds text
binfmt=/proc/sys/fs/binfmt_misc

if [ "${2:-}" != --inside ]; then
    if ! unshare --user --map-root-user --mount true 2>/dev/null; then
        echo "[  SKIPPED ] no user and mount namespaces here"
        exit 0
    fi
    exec unshare --user --map-root-user --mount "$0" "$1" --inside
fi

if ! mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then
    echo "[  SKIPPED ] binfmt_misc has no instance of its own in a user namespace here (Linux 6.7 and later)"
    exit 0
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/demos-binfmt-test-XXXXXX")
trap 'rm -rf "$folder"' EXIT
status=0

# shellcheck disable=SC2034 # status is the sourcing test's exit status
fail() {
    echo "FAIL: $*"
    status=1
}

expect() {
    local code=$1 text=$2 output actual
    shift 2
    output=$("$@" 2>&1)
    actual=$?
    if [ "$actual" -ne "$code" ] || [[ "$output" != *"$text"* ]]; then
        fail "$* exited with $actual (not $code) saying: $output (expected: $text)"
    fi
}
