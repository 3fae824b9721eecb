#!/bin/sh
# SDL 2 built from Debian's own source package of the installed libsdl2-dev,
# with clang-14, the address and undefined sanitizers and the fuzzer's
# coverage, as a static library with audio and nothing else, so that the
# soundtrack fuzzer (run.sh --sanitized-sdl) sees undefined behaviour and
# coverage inside SDL's WAV decoder and converter too.
#
#     tests/fuzz/build-sdl.sh <folder>
#
# The source comes through apt with a source list, package lists and cache
# of its own inside <folder> (Debian's archive, the mirror the system's own
# Debian source names, checked against Debian's archive key), so the
# system's apt setup is left as it was and only Debian's archive need be
# reachable. A folder that holds the built SDL already is used as it is.
set -eu

dest=$1
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
install=$dest/install
if [ -f "$install/lib/cmake/SDL2/SDL2Config.cmake" ]; then
    exit 0
fi

version=$(dpkg-query -W -f='${Version}\n' libsdl2-dev | head -n1)
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}
apt=$dest/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$dest/source"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" \
    >"$apt/sources.list"
set -- -o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1 \
    -o APT::Sandbox::User=root
apt-get "$@" -qq update
(cd "$dest/source" && apt-get "$@" -qq source "libsdl2=$version" >/dev/null)
source=$(find "$dest/source" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n1)

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link"
CC=clang-14 CFLAGS="$flags" cmake -S "$source" -B "$dest/build" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_INSTALL_PREFIX="$install" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_VIDEO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_PULSEAUDIO=OFF -DSDL_ALSA=OFF -DSDL_PIPEWIRE=OFF -DSDL_JACK=OFF -DSDL_SNDIO=OFF \
    -DSDL_OSS=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_LIBSAMPLERATE=OFF \
    -DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_LIBUDEV=OFF -DSDL_DISKAUDIO=ON -DSDL_DUMMYAUDIO=ON >"$dest/configure.log" 2>&1 \
    || { tail -40 "$dest/configure.log" >&2; exit 1; }
cmake --build "$dest/build" -j2 >"$dest/build.log" 2>&1 \
    || { tail -40 "$dest/build.log" >&2; exit 1; }
cmake --install "$dest/build" >/dev/null
