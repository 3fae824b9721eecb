#!/usr/bin/env bash
# A clean Debian 12 root (debootstrap's minimal variant) in a folder, for
# installing the Debian package the way a user does and removing it again.
# Runs as root. The installed programs reach the test display through the X
# server's abstract socket, which a chroot shares with the machine.
#
#   clean_root.sh [--arch=<architecture>] create <root> <package.deb>
#                                               makes the root and installs the
#                                               package with apt, pulling its
#                                               dependencies from the archive
#   clean_root.sh remove <root> <package>       purges the package and what it
#                                               pulled in; fails unless the root's
#                                               /usr and /etc are as before
#   clean_root.sh destroy <root>                unmounts and deletes the root
#
# The root is of the machine's own Debian architecture unless --arch names
# another; an arm64 root on a machine that is not arm64 runs every program
# under qemu's user-mode emulation, which create registers with the kernel
# (scripts/arm64-emulation.sh) where it is not yet, and destroy takes away
# again (what was there before is kept beside the root, in
# <root>.emulation-before). Emulated, everything in the root is several
# times slower.
#
# The archive is the one this machine's apt uses for bookworm (through its
# proxy, if it has one), or deb.debian.org.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
architecture=$(dpkg --print-architecture)
case "${1:-}" in
--arch=*)
    architecture=${1#--arch=}
    shift
    ;;
esac
command=$1
root=$(realpath -m "$2")
# Kept beside the root, not in it: what /usr and /etc held before the
# install, and the kernel's emulation state before create.
before=$root.files-before
emulation_before=$root.emulation-before

say() { echo "clean-root: $*" >&2; }

mirror() {
    local url
    url=$(apt-cache policy 2>/dev/null \
        | awk '$2 ~ /^https?:\/\// && $3 ~ /^bookworm\/main/ { print $2; exit }')
    echo "${url:-http://deb.debian.org/debian}"
}

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive "$@"; }

# What the package may leave changed: apt's and dpkg's own records, the
# dynamic linker's cache and the logs. Everything else of /usr and /etc must
# be back as it was.
file_list() {
    (cd "$root" && find usr etc -xdev \( -type f -o -type l -o -type d \) -print) \
        | grep -Ev '^etc/ld\.so\.cache$' | LC_ALL=C sort
}

mount_into_root() {
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
}

unmount_root() {
    local target
    # Deepest first; --lazy only for a mount something still holds open.
    # (grep finds none where nothing was mounted yet: after a create that
    # failed early.)
    findmnt -rn -o TARGET | { grep -E "^$root(/|$)" || true; } | LC_ALL=C sort -r |
        while read -r target; do
            umount "$target" 2>/dev/null || umount --lazy "$target"
        done
    if findmnt -rn -o TARGET | grep -qE "^$root(/|$)"; then
        say "$root still has mounts; not deleting it"
        return 1
    fi
}

# A root of another architecture: its programs emulated, in the root too.
emulate() {
    [ "$architecture" != "$(dpkg --print-architecture)" ] || return 0
    if [ "$architecture" != arm64 ]; then
        say "no emulation for $architecture programs here"
        return 1
    fi
    "$scripts/arm64-emulation.sh" state >"$emulation_before"
    "$scripts/arm64-emulation.sh" register
}

# The emulation as it was before create.
end_emulation() {
    [ -e "$emulation_before" ] || return 0
    "$scripts/arm64-emulation.sh" restore "$(cat "$emulation_before")"
    rm -f "$emulation_before"
}

destroy() {
    if [ -e "$root" ]; then
        unmount_root
        rm -rf --one-file-system "$root"
    fi
    rm -f "$before" "$root.log"
    end_emulation
}

case "$command" in
create)
    package=$(realpath "$3")
    destroy
    mkdir -p "$(dirname "$root")"
    proxy=$(apt-config shell value Acquire::http::Proxy | sed -n "s/^value='\(.*\)'$/\1/p")
    emulate
    started=$(date +%s)
    say "debootstrap --arch=$architecture --variant=minbase bookworm from $(mirror)"
    http_proxy=${proxy:-${http_proxy:-}} \
        debootstrap --arch="$architecture" --variant=minbase bookworm "$root" "$(mirror)" \
        >"$root.log" 2>&1 || { tail -20 "$root.log" >&2; exit 1; }
    [ -z "$proxy" ] || echo "Acquire::http::Proxy \"$proxy\";" >"$root/etc/apt/apt.conf.d/01proxy"
    say "root made in $(($(date +%s) - started)) s"
    file_list >"$before"
    mount_into_root
    cp "$package" "$root/tmp/"
    started=$(date +%s)
    in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$package")" >&2
    rm "$root/tmp/$(basename "$package")"
    name=$(dpkg-deb -f "$package" Package)
    status=$(in_root dpkg-query -W -f='${Status}' "$name")
    [ "$status" = "install ok installed" ] || { say "$name: $status"; exit 1; }
    say "installed $name with its dependencies in $(($(date +%s) - started)) s:" \
        "$(in_root sh -c 'for p in quorvane ylvento; do command -v $p; done' | tr '\n' ' ')"
    ;;
remove)
    name=$3
    in_root apt-get purge -y -q --autoremove "$name" >&2
    if in_root dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q installed; then
        say "$name is still installed"
        exit 1
    fi
    changed=$(diff "$before" <(file_list) || true)
    if [ -n "$changed" ]; then
        say "/usr and /etc differ from the clean root after the purge:"
        echo "$changed" | head -40 >&2
        exit 1
    fi
    say "$name and its dependencies removed; /usr and /etc are as before"
    ;;
destroy)
    destroy
    mkdir -p "$(dirname "$root")"
    ;;
*)
    echo "usage: clean_root.sh [--arch=<architecture>] create|remove|destroy <root> ..." >&2
    exit 2
    ;;
esac
