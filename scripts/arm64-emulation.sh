#!/usr/bin/env bash
# Lets a machine that is not arm64 run arm64 programs, also inside an arm64
# Debian root (chroot), through qemu's user-mode emulator registered with
# the kernel's binfmt_misc. The release checks make such a root with
# debootstrap, install the arm64 Debian package into it and start the
# programs there (tests/release/clean_root.sh).
#
#   scripts/arm64-emulation.sh register      # as root
#   scripts/arm64-emulation.sh unregister    # as root
#   scripts/arm64-emulation.sh state         # prints unmounted, mounted or registered
#   scripts/arm64-emulation.sh restore <state>
#   scripts/arm64-emulation.sh runs          # how arm64 programs run here, if at all
#
# DEMOS_ARM64_EMULATOR names another emulator to register than
# /usr/bin/qemu-aarch64.
#
# register does nothing where arm64 programs already run in a root of
# their own (natively, or through an emulator registered before with the F
# flag); otherwise it mounts binfmt_misc where it is not mounted and
# registers the emulator for arm64 ELF programs as the entry
# "demos-aarch64", with the flags O, C and F. F is what a root needs: the
# kernel opens the emulator once, at registration, so a program started
# inside the root finds it although the root holds no such file. The
# emulator must be linked statically for the same reason: inside the root
# there is no amd64 dynamic linker to load it. Debian's qemu-user is from
# version 9.1 on (Debian 12 has it in bookworm-backports, which
# scripts/install-deps.sh adds for the release group); Debian 12's own 7.2
# is linked dynamically. The registration is tried at once in an empty
# root, and removed again when the probe does not run there. It lasts
# until unregister or the next boot.
#
# state and restore let a caller leave the machine as it found it:
#   before=$(scripts/arm64-emulation.sh state)
#   ...
#   scripts/arm64-emulation.sh restore "$before"
# removes the registration when there was none before, and unmounts
# binfmt_misc when it was not mounted before and holds no other entry.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=arm64-emulation
binfmt=/proc/sys/fs/binfmt_misc
entry=demos-aarch64
emulator=${DEMOS_ARM64_EMULATOR:-/usr/bin/qemu-aarch64}
# An arm64 ELF executable or shared object (e_type 2 or 3, e_machine 183),
# as qemu's own binfmt_misc pattern for arm64 programs has it: class, data,
# version and the padding exact, the ABI and the low bit of the type free.
magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
what="arm64 programs"
# shellcheck source-path=SCRIPTDIR source=lib/binfmt-emulation.sh
. "$here/lib/binfmt-emulation.sh"
# shellcheck source-path=SCRIPTDIR source=lib/binfmt-entries.sh
. "$here/lib/binfmt-entries.sh"

# write_probe <file> <last padding byte, as \xNN>: the smallest arm64 ELF
# program, one loadable segment whose code is exit(0). With a padding byte
# set, which the kernel's own loader ignores but the pattern above excludes,
# only an arm64 kernel runs it.
write_probe() {
    {
        # ELF header: 64-bit, little-endian, executable, arm64, entry 0x400078
        printf '\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00'
        printf '%b' "$2"
        printf '\x02\x00\xb7\x00\x01\x00\x00\x00\x78\x00\x40\x00\x00\x00\x00\x00'
        printf '\x40\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
        printf '\x00\x00\x00\x00\x40\x00\x38\x00\x01\x00\x00\x00\x00\x00\x00\x00'
        # Program header: PT_LOAD of the whole file at 0x400000, read + execute
        printf '\x01\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
        printf '\x00\x00\x40\x00\x00\x00\x00\x00\x00\x00\x40\x00\x00\x00\x00\x00'
        printf '\x84\x00\x00\x00\x00\x00\x00\x00\x84\x00\x00\x00\x00\x00\x00\x00'
        printf '\x00\x00\x01\x00\x00\x00\x00\x00'
        # mov x0, #0; mov x8, #93 (exit); svc #0
        printf '\x00\x00\x80\xd2\xa8\x0b\x80\xd2\x01\x00\x00\xd4'
    } >"$1"
    chmod +x "$1"
}

# How arm64 programs run here, on one line: "natively", "emulated by
# <emulator>" (in a root of their own too, which needs the F flag), or "not
# at all: <why>". Exits 0 in the first two cases and 126 in the third.
# Inside a root is tried only as root (chroot); otherwise an emulator
# registered with F is taken at its word.
runs() {
    local folder handler status=0
    folder=$(mktemp -d "${TMPDIR:-/tmp}/demos-arm64-XXXXXX")
    write_probe "$folder/kernel" '\x01'
    write_probe "$folder/any" '\x00'
    handler=$(arm64_handler)
    if "$folder/kernel" 2>/dev/null; then
        echo "natively"
    elif ! "$folder/any" 2>/dev/null; then
        echo "not at all: ${handler:+the emulator registered for them (${handler% *}) does not run them; }$(why_not)"
        status=126
    elif [ "${handler##* }" != F ]; then
        echo "not at all in a root of their own: the emulator registered for them" \
             "(${handler% *}) lacks the F flag; $(why_not)"
        status=126
    elif [ "$(id -u)" -eq 0 ] && ! chroot "$folder" /any 2>/dev/null; then
        echo "not at all in a root of their own: the emulator registered for them" \
             "(${handler% *}) does not run there (is it linked statically?)"
        status=126
    else
        echo "emulated by ${handler% *}, in a root of their own too"
    fi
    rm -rf "$folder"
    return $status
}

why_not() {
    if [ ! -e "$binfmt/status" ]; then
        echo "binfmt_misc is not mounted (scripts/arm64-emulation.sh register, as root, registers an emulator)"
    else
        echo "scripts/arm64-emulation.sh register, as root, registers an emulator"
    fi
}

# The first enabled binfmt_misc entry that takes arm64 programs (an ELF
# header of class 64, little-endian, machine 183 at offset 0), as
# "<interpreter> F" when it has the F flag, "<interpreter> -" otherwise.
# Ours comes first when registered: the kernel tries the newest entry first.
arm64_handler() {
    binfmt_entries 7f454c460201 b700 "$entry" | awk 'NR == 1 { print $2, $3 }'
}

emulator_refused() {
    if [ ! -x "$emulator" ]; then
        echo "no $emulator: scripts/install-deps.sh release installs it (qemu-user)"
    elif ! file -L "$emulator" | grep -Eq 'statically linked|static-pie linked'; then
        echo "$emulator is linked dynamically and cannot run inside an arm64 root; qemu-user 9.1" \
            "or later is linked statically (scripts/install-deps.sh release installs it from" \
            "bookworm-backports)"
    fi
}

binfmt_emulation_main "$@"
