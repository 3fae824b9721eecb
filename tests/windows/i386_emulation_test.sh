#!/usr/bin/env bash
# scripts/runs-32bit-code.sh and scripts/i386-emulation.sh on a binfmt_misc
# of their own: the test runs in a new user and mount namespace, where the
# kernel (6.7 and later) gives binfmt_misc a fresh instance with no entries,
# so nothing it registers or removes reaches the machine's own. Shown there:
# the kernel is asked before anything is registered; an emulator that is
# missing, too old or runs nothing is refused and leaves no registration;
# qemu's registration makes 32-bit programs, Wine's loader among them, run
# "emulated", while the kernel's own probe still reaches the kernel; restore
# takes away exactly what was added.
#
#   i386_emulation_test.sh <scripts folder>
set -uo pipefail
scripts=$(cd "$1" && pwd)
# shellcheck source-path=SCRIPTDIR source=../support/binfmt_namespace.sh
. "$(dirname "$0")/../support/binfmt_namespace.sh"

expect_state() {
    local state
    state=$("$scripts/i386-emulation.sh" state)
    [ "$state" = "$1" ] || fail "the state is '$state', not '$1' ($2)"
}

expect_state mounted "a fresh binfmt_misc"
if how=$("$scripts/runs-32bit-code.sh"); then
    # This kernel runs 32-bit code: nothing is ever registered.
    [ "$how" = natively ] || fail "with no entry registered, 32-bit code runs '$how'"
    expect 0 "nothing to register" "$scripts/i386-emulation.sh" register
    expect_state mounted "registering where the kernel runs 32-bit code"
    echo "this kernel runs 32-bit code natively: nothing was registered"
    exit $status
fi
expect 126 "not at all: the kernel refuses them, and no emulator is registered" \
    "$scripts/runs-32bit-code.sh"

# Emulators that must be refused, each leaving nothing registered.
printf '#!/bin/sh\necho "qemu-i386 version 7.2.19 (Debian 1:7.2+dfsg-7+deb12u18)"\n' \
    >"$folder/old-qemu"
printf '#!/bin/sh\n[ "$1" = --version ] && echo "qemu-i386 version 10.0.2" && exit 0\nexit 1\n' \
    >"$folder/idle-qemu"
chmod +x "$folder/old-qemu" "$folder/idle-qemu"
while IFS='|' read -r emulator said; do
    DEMOS_I386_EMULATOR=$emulator expect 1 "$said" "$scripts/i386-emulation.sh" register
    expect_state mounted "after $emulator was refused"
done <<END
$folder/no-such-qemu|no $folder/no-such-qemu
$folder/old-qemu|needs qemu 10 or later
$folder/idle-qemu|32-bit programs still do not run
END

# qemu itself.
if [ ! -x /usr/bin/qemu-i386 ]; then
    # A machine where the install step could not set emulation up (no root).
    [ $status -ne 0 ] || echo "[  SKIPPED ] no /usr/bin/qemu-i386 to register here" \
        "(scripts/install-deps.sh windows installs it, as root)"
    exit $status
fi
expect 0 "32-bit programs run here now: emulated by demos-i386 /usr/bin/qemu-i386" \
    "$scripts/i386-emulation.sh" register
expect_state registered "after registering qemu"
# Had the registration taken the kernel's own probe, this would say natively.
expect 0 "emulated by demos-i386 /usr/bin/qemu-i386" "$scripts/runs-32bit-code.sh"
if [ -x /usr/lib/wine/wine ]; then
    expect 0 "wine-" env LD_PRELOAD= /usr/lib/wine/wine --version
fi
expect 0 "nothing to register" "$scripts/i386-emulation.sh" register
expect 2 "not 'mounted-ish'" "$scripts/i386-emulation.sh" restore mounted-ish
expect_state registered "after a restore to a state that does not exist"

"$scripts/i386-emulation.sh" restore registered 2>/dev/null
expect_state registered "restored to registered"
"$scripts/i386-emulation.sh" restore mounted 2>/dev/null
expect_state mounted "restored to mounted"
expect 126 "no emulator is registered" "$scripts/runs-32bit-code.sh"
exit $status
