#!/usr/bin/env bash
# Lets a machine whose kernel refuses 32-bit x86 programs run them through
# qemu's user-mode emulator, registered with the kernel's binfmt_misc, so
# that Wine's 32-bit loader and with it the 32-bit Windows programs run
# there (slowly: every instruction is translated).
#
#   scripts/i386-emulation.sh register      # as root
#   scripts/i386-emulation.sh unregister    # as root
#   scripts/i386-emulation.sh state         # prints unmounted, mounted or registered
#   scripts/i386-emulation.sh restore <state>
#
# DEMOS_I386_EMULATOR names another emulator to register than
# /usr/bin/qemu-i386.
#
# register does nothing where 32-bit programs already run (natively, or
# through an emulator registered before); otherwise it mounts binfmt_misc
# where it is not mounted and registers /usr/bin/qemu-i386 for i386 ELF
# programs as the entry "demos-i386", with the flags O, C and F (the kernel
# opens the emulator once, at registration, and hands it the program
# already opened, with the program's own credentials). A registration comes
# before the kernel's own loader, which is why it is made only after the
# kernel itself was asked (scripts/runs-32bit-code.sh) and refused: on a
# machine that runs 32-bit code, every 32-bit program would be emulated for
# nothing. The registration lasts until unregister or the next boot.
#
# The emulator must be qemu 10 or later: Debian 12's own qemu 7.2 treats
# MAP_FIXED_NOREPLACE as a hint, so Wine's fixed reservations land elsewhere
# and its 32-bit loader stops ("failed to map the shared user data").
# scripts/install-deps.sh windows installs qemu-user 10 from Debian's
# bookworm-backports suite and calls register.
#
# state and restore let a caller leave the machine as it found it:
#   before=$(scripts/i386-emulation.sh state)
#   ...
#   scripts/i386-emulation.sh restore "$before"
# removes the registration when there was none before, and unmounts
# binfmt_misc when it was not mounted before and holds no other entry.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=i386-emulation
binfmt=/proc/sys/fs/binfmt_misc
entry=demos-i386
emulator=${DEMOS_I386_EMULATOR:-/usr/bin/qemu-i386}
what="32-bit programs"
oldest_major=10
# An i386 ELF executable or shared object (e_type 2 or 3, e_machine 3), as
# every binfmt_misc pattern for i386 programs has it: class, data and the
# padding exact, version and the low bit of the type free.
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# shellcheck source-path=SCRIPTDIR source=lib/binfmt-emulation.sh
. "$here/lib/binfmt-emulation.sh"

# The kernel is asked first (scripts/runs-32bit-code.sh).
runs() {
    "$here/runs-32bit-code.sh"
}

emulator_major() {
    { "$emulator" --version 2>/dev/null || true; } |
        sed -n 's/^qemu-i386 version \([0-9]*\)\..*/\1/p' | head -1
}

emulator_refused() {
    local major
    if [ ! -x "$emulator" ]; then
        echo "no $emulator: scripts/install-deps.sh windows installs it (qemu-user from bookworm-backports)"
        return
    fi
    major=$(emulator_major)
    if [ -z "$major" ] || [ "$major" -lt "$oldest_major" ]; then
        echo "$emulator is $("$emulator" --version 2>/dev/null | head -1 || echo "of no known version");" \
            "Wine's 32-bit loader needs qemu $oldest_major or later (scripts/install-deps.sh windows" \
            "installs it from bookworm-backports)"
    fi
}

binfmt_emulation_main "$@"
