#!/usr/bin/env bash
# scripts/arm64-emulation.sh on a binfmt_misc of its own: the test runs in
# a new user and mount namespace, where the kernel (6.7 and later) gives
# binfmt_misc a fresh instance with no entries, so nothing it registers or
# removes reaches the machine's own. Shown there: an emulator that is
# missing, linked dynamically or runs nothing is refused and leaves no
# registration; an emulator registered without the F flag does not count,
# as it runs nothing inside a root; qemu's registration makes arm64 programs
# run emulated, inside an empty root too, while the probe only the kernel
# runs still reaches the kernel; restore takes away exactly what was added.
#
#   arm64_emulation_test.sh <scripts folder>
set -uo pipefail
scripts=$(cd "$1" && pwd)
emulation=$scripts/arm64-emulation.sh
# shellcheck source-path=SCRIPTDIR source=../support/binfmt_namespace.sh
. "$(dirname "$0")/../support/binfmt_namespace.sh"

expect_state() {
    local state
    state=$("$emulation" state)
    [ "$state" = "$1" ] || fail "the state is '$state', not '$1' ($2)"
}

expect_state mounted "a fresh binfmt_misc"
if how=$("$emulation" runs); then
    # An arm64 machine: nothing is ever registered.
    [ "$how" = natively ] || fail "with no entry registered, arm64 programs run '$how'"
    expect 0 "nothing to register" "$emulation" register
    expect_state mounted "registering where the kernel runs arm64 programs"
    echo "this kernel runs arm64 programs natively: nothing was registered"
    exit $status
fi
expect 126 "not at all: scripts/arm64-emulation.sh register" "$emulation" runs

# Emulators that must be refused, each leaving nothing registered: qemu's
# i386 emulator is linked statically like qemu-aarch64 but runs no arm64
# program.
while IFS='|' read -r emulator said; do
    DEMOS_ARM64_EMULATOR=$emulator expect 1 "$said" "$emulation" register
    expect_state mounted "after $emulator was refused"
done <<END
$folder/no-such-qemu|no $folder/no-such-qemu
/bin/true|linked dynamically and cannot run inside an arm64 root
/usr/bin/qemu-i386|arm64 programs still do not run
END

if [ ! -x /usr/bin/qemu-aarch64 ]; then
    [ $status -ne 0 ] || echo "[  SKIPPED ] no /usr/bin/qemu-aarch64 to register here" \
        "(scripts/install-deps.sh release installs it, as root)"
    exit $status
fi

# qemu registered without the F flag, as a package for running arm64
# programs outside a root may do: they run, but not inside a root.
printf ':other-aarch64:M::%s:%s:/usr/bin/qemu-aarch64:' \
    '\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00' \
    '\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff' \
    >"$binfmt/register"
expect 126 "lacks the F flag" "$emulation" runs
expect_state mounted "another emulator registered without F"

expect 0 "arm64 programs run here now: emulated by /usr/bin/qemu-aarch64, in a root of their own too" \
    "$emulation" register
expect_state registered "after registering qemu"
grep -qx 'flags: OCF' "$binfmt/demos-aarch64" \
    || fail "the registration's flags are not OCF: $(cat "$binfmt/demos-aarch64")"
# Had the registration taken the kernel's own probe, this would say natively.
expect 0 "emulated by /usr/bin/qemu-aarch64" "$emulation" runs
expect 0 "nothing to register" "$emulation" register
expect 2 "not 'mounted-ish'" "$emulation" restore mounted-ish
expect_state registered "after a restore to a state that does not exist"

"$emulation" restore registered 2>/dev/null
expect_state registered "restored to registered"
"$emulation" restore mounted 2>/dev/null
expect_state mounted "restored to mounted"
[ -e "$binfmt/other-aarch64" ] || fail "restore removed the other emulator's registration"
expect 126 "lacks the F flag" "$emulation" runs
exit $status
