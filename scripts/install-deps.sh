#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the
# programs and cross-building them for Windows need. Only missing packages
# are installed, and the package lists are refreshed only when something is
# missing, so a second run costs a fraction of a second and needs no network.
# Runs as root, or through sudo otherwise.
set -euo pipefail

# The one list. Recommends are not installed (they would bring in hundreds of
# megabytes of documentation tools and fonts), so everything that is used is
# named here.
packages=(
    # Build
    cmake make g++
    libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev
    # Tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxrandr-dev
    # OpenGL in software (llvmpipe) for the programs and the tests
    libgl1-mesa-dri mesa-utils
    # The private test display: Xorg with the dummy driver, Xvfb as fallback
    xserver-xorg-core xserver-xorg-video-dummy xvfb
    # SDL's X11 message box draws with core X fonts; with the server's
    # built-in font alone it cannot open a font set and shows no box at all.
    # The misc-fixed ISO 10646 fonts of xfonts-base also cover Cyrillic.
    xfonts-base
    # Driving and watching the programs: xrandr, xdpyinfo and xwininfo,
    # synthetic key presses, screenshots, test sound files
    x11-xserver-utils x11-utils xdotool imagemagick sox
    # Windows cross-builds (32-bit and 64-bit MinGW-w64, win32 threads)
    g++-mingw-w64-i686 g++-mingw-w64-x86-64-win32
    # The 64-bit Windows build run under Wine; a Russian locale for the
    # notice's code page there
    wine64 locales
    # Releases: the Debian package (cpack reads the dependencies with
    # dpkg-shlibdeps), its checks, and a clean Debian root to install it in;
    # the Windows zip is made with Python
    dpkg-dev lintian debootstrap file python3
    # The browser build and its tests in headless Chromium
    emscripten chromium
    # The arm64 Linux programs of the call-stream check: cross-built against
    # Debian's arm64 libraries and run under qemu's user-mode emulation,
    # drawing with the arm64 Mesa
    g++-aarch64-linux-gnu qemu-user
    libsdl2-dev:arm64 libglu1-mesa-dev:arm64 libgl1-mesa-dri:arm64
)

# Where the kernel runs 32-bit code, Wine's 32-bit loader runs the 32-bit
# Windows build too; it comes from Debian's i386 architecture. Wine opens
# the libraries of its display, OpenGL and sound drivers only when it needs
# them, so the package does not depend on them; without them a 32-bit
# program gets no pixel format and no mode switch. They are the i386 twins
# of what the 64-bit side has through the packages above: OpenGL in
# software (libgl1, libgl1-mesa-dri), display modes (libxrandr2,
# libxxf86vm1), input, cursor, screens, window composition and pictures
# (libxi6, libxcursor1, libxinerama1, libxcomposite1, libxfixes3,
# libxrender1), and ALSA's plugins for the sound capture.
if "$(dirname "$0")/runs-32bit-code.sh"; then
    packages+=(wine32:i386
        libgl1:i386 libgl1-mesa-dri:i386
        libxrandr2:i386 libxxf86vm1:i386
        libxi6:i386 libxcursor1:i386 libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386
        libxrender1:i386
        libasound2-plugins:i386)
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

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "install-deps: missing packages (${missing[*]}), and neither root nor sudo" \
         "is available to install them" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# Packages of another architecture need it added to dpkg first.
for architecture in i386 arm64; do
    case " ${missing[*]} " in
    *:$architecture" "*) "${as_root[@]}" dpkg --add-architecture "$architecture" ;;
    esac
done
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
