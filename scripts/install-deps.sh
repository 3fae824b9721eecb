#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and
# releasing the programs need, for the purposes asked for:
#
#   scripts/install-deps.sh                # everything (the same as: all)
#   scripts/install-deps.sh build run      # only what scripts/run.sh needs
#   scripts/install-deps.sh --list run     # prints the group's packages, installs nothing
#
#   build     the compiler, CMake, make, and SDL 2, OpenGL and GLU to build against
#   run       OpenGL in software, and a private X server with the tools that
#             drive it, for running the programs where there is no display
#             (what scripts/run.sh needs besides build)
#   test      the tests' and benchmarks' libraries and tools (they also need
#             build and run)
#   windows   the MinGW-w64 cross-compilers and Wine to run their programs
#   web       emscripten and headless Chromium for the browser build
#   arm64     the arm64 cross-compiler, Debian's arm64 libraries and qemu
#   release   the Debian package's and the Windows zip's tools and checks
#   all       every group above
#
# Only missing packages are installed, and the package lists are refreshed
# only when something is missing, so a second run costs a fraction of a
# second and needs no network. Runs as root, or through sudo otherwise.
#
# The 32-bit Windows programs need Wine's 32-bit loader, and it needs a
# kernel that runs 32-bit x86 code. With the windows group, where the kernel
# does, the i386 packages below (windows-i386) come too. Where it refuses,
# the kernel is given qemu's user-mode emulator for i386 programs first
# (scripts/i386-emulation.sh register), and the i386 packages come once that
# works. The emulator must be qemu 10 or later, which Debian 12 has only in
# its backports suite: the one source this script adds to apt is then the
# file
#
#   /etc/apt/sources.list.d/quorvane-ylvento-backports.sources
#
# (bookworm-backports from the mirror the system's own Debian source names,
# signed by Debian's archive key). apt takes nothing from a backports suite
# unless asked for by name, so only qemu-user comes from it. Where nothing
# can be registered (no root, no binfmt_misc), the 32-bit programs are
# left out and the rest is installed as usual.
#
# The release group's arm64 checks run the arm64 package's programs inside
# a clean arm64 Debian root, emulated (scripts/arm64-emulation.sh). Inside
# the root only a statically linked emulator runs, which Debian's qemu-user
# is from version 9.1 on: on a machine that is not arm64, the release group
# brings qemu-user 10 the same way as above.
set -euo pipefail

all_groups=(build run test windows web arm64 release)

# The one list: each line names its group, then packages. Recommends are not
# installed (they would bring in hundreds of megabytes of documentation
# tools and fonts), so everything that is used is named here; a package may
# serve two groups. windows-i386 comes with windows where 32-bit code runs
# (see above).
list=$(cat <<'END'
# The compiler, CMake, make, and what the programs link
build:        cmake make g++
build:        libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev
# OpenGL in software (llvmpipe) for the programs and the tests
run:          libgl1-mesa-dri
# The private display (scripts/test-display.sh): Xorg with the dummy driver,
# Xvfb as fallback
run:          xserver-xorg-core xserver-xorg-video-dummy xvfb
# SDL's X11 message box draws with core X fonts; with the server's built-in
# font alone it cannot open a font set and shows no box at all. The
# misc-fixed ISO 10646 fonts of xfonts-base also cover Cyrillic.
run:          xfonts-base
# Driving and watching the programs: xdpyinfo and xwininfo, synthetic key
# presses, screenshots
run:          x11-utils xdotool imagemagick
# Tests and benchmarks
test:         libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxrandr-dev
test:         mesa-utils
# xrandr, test sound files, the test scripts
test:         x11-xserver-utils sox python3
# The desktops and browsers the programs are checked on besides the test
# display and Chromium: GNOME's compositor (mutter, headless) with Xwayland
# and a D-Bus session of its own, and Firefox
test:         mutter xwayland dbus-daemon firefox-esr
# The third browser engine the site is checked in: WebKitGTK's WebDriver
# and the library that holds its MiniBrowser, which the driver starts
test:         webkit2gtk-driver libwebkit2gtk-4.1-0
# The soundtrack fuzzer (tests/fuzz): clang with libFuzzer and the
# sanitizers' runtimes, and dpkg-source, which unpacks SDL's source package
# for the fuzzer's own sanitized SDL
test:         clang-14 libclang-rt-14-dev dpkg-dev
# Windows cross-builds (32-bit and 64-bit MinGW-w64, win32 threads)
windows:      g++-mingw-w64-i686 g++-mingw-w64-x86-64-win32
# The Windows programs' icons, drawn from the SVG icons by rsvg-convert and
# packed into .ico files by icotool
windows:      librsvg2-bin icoutils
# The 64-bit Windows build run under Wine; a Russian locale for the notice's
# code page there
windows:      wine64 locales
# Where 32-bit code runs (natively or emulated), Wine's 32-bit loader runs
# the 32-bit Windows build too; it comes from Debian's i386 architecture. Wine opens
# the libraries of its display, OpenGL and sound drivers only when it needs
# them, so the package does not depend on them; without them a 32-bit
# program gets no pixel format and no mode switch. They are the i386 twins
# of what the 64-bit side has through the packages above: OpenGL in
# software (libgl1, libgl1-mesa-dri), display modes (libxrandr2,
# libxxf86vm1), input, cursor, screens, window composition and pictures
# (libxi6, libxcursor1, libxinerama1, libxcomposite1, libxfixes3,
# libxrender1), and ALSA's plugins for the sound capture.
windows-i386: wine32:i386 libgl1:i386 libgl1-mesa-dri:i386
windows-i386: libxrandr2:i386 libxxf86vm1:i386
windows-i386: libxi6:i386 libxcursor1:i386 libxinerama1:i386 libxcomposite1:i386
windows-i386: libxfixes3:i386 libxrender1:i386
windows-i386: libasound2-plugins:i386
# The browser build and its tests in headless Chromium
web:          emscripten chromium
# The pages' app icons, made from the programs' SVG icons at build time
# (rsvg-convert writes no time stamps into the PNGs it makes)
web:          librsvg2-bin
# The arm64 Linux programs of the call-stream check: cross-built against
# Debian's arm64 libraries (and checked with file), run under qemu's
# user-mode emulation, drawing with the arm64 Mesa
arm64:        g++-aarch64-linux-gnu qemu-user file
arm64:        libsdl2-dev:arm64 libglu1-mesa-dev:arm64 libgl1-mesa-dri:arm64
# Releases: the Debian package (cpack reads the dependencies with
# dpkg-shlibdeps), its checks, and a clean Debian root to install it in;
# the Windows zip is made with Python
release:      dpkg-dev lintian debootstrap file python3
# The package's AppStream files checked with appstreamcli
release:      appstream
# The check that a second build of the release gives the same bytes shows
# what differs inside a file with diffoscope
release:      diffoscope-minimal
# The Windows installer: built with wixl from its .wxs, its package code
# and times set afterwards with msiinfo and msibuild (msitools)
release:      wixl msitools
END
)

list_only=0
if [ "${1:-}" = --list ]; then
    list_only=1
    shift
fi
wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=(all)
groups=()
for group in "${wanted[@]}"; do
    case " ${all_groups[*]} " in
    *" $group "*) groups+=("$group") ;;
    *)
        if [ "$group" != all ]; then
            echo "install-deps: unknown group '$group' (groups: ${all_groups[*]} all)" >&2
            exit 2
        fi
        groups+=("${all_groups[@]}")
        ;;
    esac
done
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    as_root=(none)
fi

# apt-get as root, asking nothing, its output on stderr.
apt_get() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" >&2
}

# The Debian source file this script adds, and the suite it names.
backports_file=/etc/apt/sources.list.d/quorvane-ylvento-backports.sources
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
backports=$codename-backports

# The mirror of the system's own Debian source (deb822 or one-line form).
debian_mirror() {
    local found
    found=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v suite="$codename" '
        /^[[:space:]]*$/ { if (uris && suites ~ "(^| )" suite "( |$)") { print uris; exit }
                           uris = ""; suites = ""; next }
        $1 == "URIs:" { uris = $2 }
        $1 == "Suites:" { $1 = ""; suites = $0 " " }
        END { if (uris && suites ~ "(^| )" suite "( |$)") print uris }' | head -1)
    [ -n "$found" ] || found=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk -v suite="$codename" '$1 == "deb" && $3 == suite { print $2; exit }')
    echo "${found:-http://deb.debian.org/debian}"
}

# qemu-user 10 or later: from the system's own suites where they have it
# (Debian 13), from backports otherwise, after adding them to apt's sources.
install_new_qemu() {
    local installed candidate
    installed=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
    if [ -n "$installed" ] && dpkg --compare-versions "$installed" ge 1:10; then
        return 0
    fi
    apt_get update -q
    candidate=$(apt-cache policy qemu-user | awk '$1 == "Candidate:" { print $2 }')
    if [ -n "$candidate" ] && [ "$candidate" != "(none)" ] &&
        dpkg --compare-versions "$candidate" ge 1:10; then
        apt_get install -y -q --no-install-recommends qemu-user
        return
    fi
    if ! grep -qrs "$backports" /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "install-deps: adding $backports to apt's sources ($backports_file)" >&2
        printf '%s\n' \
            "# Added by quorvane-ylvento's scripts/install-deps.sh for qemu-user 10, which" \
            "# runs Wine's 32-bit loader where the kernel runs no 32-bit code. apt takes" \
            "# nothing from a backports suite unless asked for by name. Safe to remove." \
            "Types: deb" "URIs: $(debian_mirror)" "Suites: $backports" "Components: main" \
            "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
            "${as_root[@]}" tee "$backports_file" >/dev/null
        apt_get update -q
    fi
    apt_get install -y -q --no-install-recommends -t "$backports" qemu-user
}

# Where the kernel runs no 32-bit code, the emulator registered for it;
# says so and goes on without the 32-bit programs when that cannot be done.
emulate_i386() {
    local why
    if [ "${as_root[*]}" = none ]; then
        why="neither root nor sudo is available to register an emulator"
    elif ! install_new_qemu; then
        why="qemu-user 10 could not be installed"
    elif ! "${as_root[@]}" "$(dirname "$0")/i386-emulation.sh" register; then
        why="the emulator could not be registered"
    else
        return 0
    fi
    echo "install-deps: the 32-bit Windows programs will not run here: this kernel runs" \
         "no 32-bit code, and $why" >&2
    return 1
}

case " ${groups[*]} " in
*" release "*)
    if [ $list_only -eq 0 ] && [ "$(dpkg --print-architecture)" != arm64 ] &&
        [ "${as_root[*]}" != none ] && ! install_new_qemu; then
        echo "install-deps: qemu-user 10 could not be installed: the arm64 package's" \
             "programs will not run in a clean arm64 root here" >&2
    fi
    ;;
esac
case " ${groups[*]} " in
*" windows "*)
    if "$(dirname "$0")/runs-32bit-code.sh" >/dev/null; then
        groups+=(windows-i386)
    elif [ $list_only -eq 0 ] && emulate_i386; then
        groups+=(windows-i386)
    fi
    ;;
esac

# The groups' packages in the list's order, each once.
read -ra packages <<<"$(awk -v groups=" ${groups[*]} " '
    index(groups, " " substr($1, 1, length($1) - 1) " ") && $1 ~ /:$/ {
        for (i = 2; i <= NF; i++) if (!seen[$i]++) printf "%s ", $i
    }' <<<"$list")"
if [ $list_only -eq 1 ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

# One query for the whole list; packages dpkg has never heard of are simply
# absent from its answer.
installed=" $(dpkg-query -W -f='${db:Status-Status} ${Package} ${Package}:${Architecture}\n' \
    "${packages[@]}" 2>/dev/null | awk '$1 == "installed" { printf "%s %s ", $2, $3 }' || true)"
missing=()
for package in "${packages[@]}"; do
    case "$installed" in
    *" $package "*) ;;
    *) missing+=("$package") ;;
    esac
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "${as_root[*]}" = none ]; then
    echo "install-deps: missing packages (${missing[*]}), and neither root nor sudo" \
         "is available to install them" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
# Packages of another architecture need it added to dpkg first.
for architecture in i386 arm64; do
    case " ${missing[*]} " in
    *:$architecture" "*) "${as_root[@]}" dpkg --add-architecture "$architecture" ;;
    esac
done
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
