#!/usr/bin/env bash
# Tells whether, and how, this machine runs 32-bit x86 programs (and so
# Wine's 32-bit loader and the 32-bit Windows programs), on one line:
#
#   natively                 the kernel runs them itself
#   emulated by <emulator>   the kernel refuses them; a user-mode emulator
#                            registered with binfmt_misc runs them
#   not at all: <why>        neither
#
# Exits 0 in the first two cases and 126 (the shell's "cannot execute") in
# the third.
#
# Some kernels are built or booted without 32-bit support; the only sure way
# to tell is to start a program. The probe is the smallest i386 ELF there
# is: one loadable segment whose code is exit(0) through int 0x80. It is
# started twice. The first copy has one byte of the ELF header's padding
# set, which the kernel's own loader ignores but every binfmt_misc pattern
# for i386 programs excludes (they require the padding to be zero), so only
# the kernel can run it. The second copy is the ordinary program, which an
# emulator registered for i386 programs takes before the kernel does.
set -u
# shellcheck source-path=SCRIPTDIR source=lib/binfmt-entries.sh
. "$(dirname "$0")/lib/binfmt-entries.sh"
folder=$(mktemp -d "${TMPDIR:-/tmp}/demos-i386-XXXXXX")
trap 'rm -rf "$folder"' EXIT

# write_probe <file> <last padding byte, as \xNN>
write_probe() {
    {
        # ELF header: 32-bit, little-endian, executable, i386, entry 0x08048054
        printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00'
        printf '%b' "$2"
        printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
        printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'
        printf '\x00\x00\x00\x00'
        # Program header: PT_LOAD of the whole file at 0x08048000, read + execute
        printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
        printf '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
        # mov eax, 1; xor ebx, ebx; int 0x80
        printf '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80'
    } >"$1"
    chmod +x "$1"
}

# The binfmt_misc entries that take i386 programs: enabled, matching at
# offset 0 an ELF header of class 32, little-endian, machine 3 (i386).
# Prints "<entry> <interpreter>" per entry.
i386_handlers() {
    binfmt_entries 7f454c460101 0300 | awk '{ print $1, $2 }'
}

write_probe "$folder/kernel" '\x01'
write_probe "$folder/any" '\x00'
if "$folder/kernel" 2>/dev/null; then
    echo "natively"
    exit 0
fi
handler=$(i386_handlers | head -1)
if "$folder/any" 2>/dev/null; then
    echo "emulated by ${handler:-an emulator registered with binfmt_misc}"
    exit 0
fi
if [ ! -e /proc/sys/fs/binfmt_misc/status ]; then
    why="the kernel refuses them, and binfmt_misc, through which an emulator could run them, is not mounted"
elif [ -z "$handler" ]; then
    why="the kernel refuses them, and no emulator is registered for them with binfmt_misc"
else
    why="the kernel refuses them, and the emulator registered for them ($handler) does not run them either"
fi
echo "not at all: $why (scripts/i386-emulation.sh register, as root, registers one)"
exit 126
