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
binfmt=/proc/sys/fs/binfmt_misc
entry=demos-i386
emulator=${DEMOS_I386_EMULATOR:-/usr/bin/qemu-i386}
oldest_major=10
# An i386 ELF executable or shared object (e_type 2 or 3, e_machine 3), as
# every binfmt_misc pattern for i386 programs has it: class, data and the
# padding exact, version and the low bit of the type free.
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

say() {
    echo "i386-emulation: $*" >&2
}

state() {
    if [ -e "$binfmt/$entry" ]; then
        echo registered
    elif [ -e "$binfmt/status" ]; then
        echo mounted
    else
        echo unmounted
    fi
}

need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        say "binfmt_misc takes registrations from root only; run this as root (or through sudo)"
        exit 1
    fi
}

emulator_major() {
    { "$emulator" --version 2>/dev/null || true; } |
        sed -n 's/^qemu-i386 version \([0-9]*\)\..*/\1/p' | head -1
}

register() {
    local how
    if how=$("$here/runs-32bit-code.sh"); then
        say "32-bit programs run here already ($how): nothing to register"
        return 0
    fi
    need_root
    if [ ! -x "$emulator" ]; then
        say "no $emulator: scripts/install-deps.sh windows installs it (qemu-user from bookworm-backports)"
        return 1
    fi
    local major
    major=$(emulator_major)
    if [ -z "$major" ] || [ "$major" -lt "$oldest_major" ]; then
        say "$emulator is $("$emulator" --version 2>/dev/null | head -1 || echo "of no known version");" \
            "Wine's 32-bit loader needs qemu $oldest_major or later (scripts/install-deps.sh windows" \
            "installs it from bookworm-backports)"
        return 1
    fi
    if [ ! -e "$binfmt/status" ] && ! mount -t binfmt_misc binfmt_misc "$binfmt"; then
        say "binfmt_misc cannot be mounted on $binfmt"
        return 1
    fi
    if [ "$(cat "$binfmt/status")" != enabled ]; then
        say "binfmt_misc is disabled on this machine ($binfmt/status)"
        return 1
    fi
    # A registration is one write of ":name:type:offset:magic:mask:interpreter:flags";
    # the kernel reads the \x escapes itself.
    if ! printf ':%s:M::%s:%s:%s:OCF' "$entry" "$magic" "$mask" "$emulator" >"$binfmt/register"; then
        say "the kernel refused the registration of $emulator"
        return 1
    fi
    if ! how=$("$here/runs-32bit-code.sh"); then
        say "registered $emulator, but 32-bit programs still do not run ($how); registration removed"
        echo -1 >"$binfmt/$entry"
        return 1
    fi
    say "32-bit programs run here now: $how"
}

unregister() {
    if [ -e "$binfmt/$entry" ]; then
        need_root
        echo -1 >"$binfmt/$entry"
        say "the registration $entry is removed"
    fi
}

restore() {
    local before=$1
    case "$before" in
    unmounted | mounted | registered) ;;
    *)
        say "restore takes a state that 'state' printed (unmounted, mounted or registered), not '$before'"
        return 2
        ;;
    esac
    [ "$before" = registered ] || unregister
    if [ "$before" = unmounted ] && [ -e "$binfmt/status" ]; then
        local others
        others=$(find "$binfmt" -mindepth 1 -maxdepth 1 ! -name register ! -name status | wc -l)
        if [ "$others" -eq 0 ]; then
            need_root
            umount "$binfmt"
        fi
    fi
}

case "${1:-}" in
register) register ;;
unregister) unregister ;;
state) state ;;
restore)
    [ $# -eq 2 ] || { say "usage: $0 restore <state>"; exit 2; }
    restore "$2"
    ;;
*)
    echo "usage: $0 register | unregister | state | restore <state>" >&2
    exit 2
    ;;
esac
