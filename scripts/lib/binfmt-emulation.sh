# shellcheck shell=bash
# What i386-emulation.sh and arm64-emulation.sh share: one qemu user-mode
# emulator registered with the kernel's binfmt_misc for one architecture's
# programs, as one entry, with the flags O, C and F (the kernel opens the
# emulator once, at registration, and hands it the program already opened,
# with the program's own credentials). Sourced, not run. The script sets
#
#   name         its name, for messages (i386-emulation)
#   binfmt       where binfmt_misc is mounted (/proc/sys/fs/binfmt_misc)
#   entry        the entry's name (demos-i386)
#   emulator     the emulator's path
#   magic, mask  the architecture's ELF pattern, \x escapes as the kernel reads them
#   what         the programs, for messages ("32-bit programs")
#
# and defines two functions of its own:
#
#   runs               prints how the programs run here ("natively", "emulated
#                      by ...", "not at all: ...") and exits 0, 0 or 126
#   emulator_refused   prints why the emulator cannot serve, or nothing
#
# then hands its arguments to binfmt_emulation_main.
# shellcheck disable=SC2154 # the settings above are the sourcing script's

say() {
    echo "$name: $*" >&2
}

need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        say "binfmt_misc takes registrations from root only; run this as root (or through sudo)"
        exit 1
    fi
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

# Does nothing where the programs run already; otherwise registers the
# emulator, mounting binfmt_misc first where it is not mounted, and takes
# the registration away again when the programs still do not run.
register() {
    local how refusal
    if how=$(runs); then
        say "$what run here already ($how): nothing to register"
        return 0
    fi
    need_root
    refusal=$(emulator_refused)
    if [ -n "$refusal" ]; then
        say "$refusal"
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
    if ! how=$(runs); then
        say "registered $emulator, but $what still do not run ($how); registration removed"
        echo -1 >"$binfmt/$entry"
        return 1
    fi
    say "$what run here now: $how"
}

unregister() {
    if [ -e "$binfmt/$entry" ]; then
        need_root
        echo -1 >"$binfmt/$entry"
        say "the registration $entry is removed"
    fi
}

# Back to a state that `state` printed: the registration removed when there
# was none, binfmt_misc unmounted when it was not mounted and holds no other
# entry.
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

binfmt_emulation_main() {
    case "${1:-}" in
    register) register ;;
    unregister) unregister ;;
    state) state ;;
    runs) runs ;;
    restore)
        [ $# -eq 2 ] || { say "usage: $0 restore <state>"; exit 2; }
        restore "$2"
        ;;
    *)
        echo "usage: $0 register | unregister | state | restore <state> | runs" >&2
        exit 2
        ;;
    esac
}
