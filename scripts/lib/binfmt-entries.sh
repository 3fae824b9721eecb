# shellcheck shell=bash
# The binfmt_misc entries that take one architecture's programs, for
# runs-32bit-code.sh and arm64-emulation.sh. Sourced, not run; defines one
# function and changes nothing by itself.
#
#   binfmt_entries <ident> <machine> [<entry>...]
#
# prints "<name> <interpreter> <F or ->" for each enabled entry of
# /proc/sys/fs/binfmt_misc (or $binfmt) that matches at offset 0 an ELF
# header whose first six bytes are <ident> (the magic, the class and the
# byte order, as hex: 7f454c460101 for 32-bit little-endian) and whose
# machine field is <machine> (hex, as stored: 0300 for i386, b700 for
# arm64). F says the entry has the F flag. Entries named as arguments come
# first, so a caller can put its own before the others (the kernel tries
# the newest entry first).
binfmt_entries() {
    local ident=$1 machine=$2 folder=${binfmt:-/proc/sys/fs/binfmt_misc} file
    shift 2
    for file in "${@/#/$folder/}" "$folder"/*; do
        case "${file##*/}" in register | status) continue ;; esac
        [ -r "$file" ] || continue
        awk -v name="${file##*/}" -v ident="$ident" -v machine="$machine" '
            $1 == "enabled" { enabled = 1 }
            $1 == "interpreter" { interpreter = $2 }
            $1 == "flags:" { fixed = index($2, "F") ? "F" : "-" }
            $1 == "offset" { offset = $2 }
            $1 == "magic" { magic = $2 }
            END {
                if (enabled && offset == 0 && substr(magic, 1, 12) == ident &&
                    substr(magic, 37, 4) == machine)
                    print name, interpreter, (fixed == "" ? "-" : fixed)
            }' "$file"
    done
}
