#!/usr/bin/env bash
# Exits 0 when this machine's kernel runs 32-bit x86 programs, non-zero
# otherwise (the shell's 126 when the kernel refuses to start the probe).
# Some kernels are built or booted without 32-bit emulation, and then no
# 32-bit Windows program can run under Wine either; the only sure way to tell
# is to start one. The program is the smallest i386 ELF there is: one
# loadable segment whose code is exit(0) through int 0x80.
set -u
probe=$(mktemp "${TMPDIR:-/tmp}/demos-i386-XXXXXX")
trap 'rm -f "$probe"' EXIT
{
    # ELF header: 32-bit, little-endian, executable, i386, entry 0x08048054
    printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
    printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'
    printf '\x00\x00\x00\x00'
    # Program header: PT_LOAD of the whole file at 0x08048000, read + execute
    printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
    printf '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
    # mov eax, 1; xor ebx, ebx; int 0x80
    printf '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80'
} >"$probe"
chmod +x "$probe"
"$probe" 2>/dev/null
