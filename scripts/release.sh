#!/usr/bin/env bash
# Makes every release artifact, from the sources as they are, into one
# folder (build/dist unless given), which is also the release's web site:
# any static web host serves it as it is, at its root or under any path.
#
#   index.html, site.css, icon.svg,           the landing page: the programs, the keys,
#   quorvane.png, ylvento.png, LICENSE.txt    every download with its size and SHA-256
#                                             (packaging/site/make_site.py)
#   quorvane/, ylvento/                       the programs as web pages (scripts/build-web.sh)
#   quorvane-ylvento_<version>_amd64.deb      the Debian package of both programs
#                                             (cpack, from the Release build in build/package)
#   quorvane-ylvento_<version>_arm64.deb      the same for arm64 machines, cross-built
#                                             (cmake/aarch64-linux-gnu.cmake) in
#                                             build/package-arm64; its dependencies are
#                                             read off the arm64 programs against
#                                             Debian's arm64 libraries
#   quorvane-ylvento-<version>-windows.zip    the Windows programs: 32-bit at the top,
#                                             64-bit in a folder of their own
#   quorvane-ylvento-<version>.msi            the Windows installer of the 32-bit
#                                             programs, for the user alone, with a
#                                             Start-menu entry for each
#                                             (packaging/windows/make_msi.py, wixl)
#   SHA256SUMS                                the artifacts' checksums
#
#   scripts/release.sh [--windows-built] [--web-built] [folder]
#
# The Windows programs are cross-built (scripts/cross-build-windows.sh) into
# build/windows and build/windows64, the pages (scripts/build-web.sh) into
# build/web. --windows-built and --web-built take them from there as they
# are instead: scripts/test.sh passes them right after its own builds of
# the same sources, so they are not built twice.
#
# Every file is reproducible: the same commit gives the same bytes whatever
# the folder, the time, the umask, the time zone or the locale. Times come
# from SOURCE_DATE_EPOCH, which is the commit's time unless it is set.
#
# DEMOS_PACKAGE_BUILD_DIR, DEMOS_PACKAGE_ARM64_BUILD_DIR,
# DEMOS_WINDOWS_BUILD_DIR and DEMOS_WINDOWS64_BUILD_DIR choose other build
# folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"
windows_built=0
web_built=0
while [ $# -gt 0 ]; do
    case "$1" in
    --windows-built) windows_built=1 ;;
    --web-built) web_built=1 ;;
    -*)
        echo "usage: $0 [--windows-built] [--web-built] [folder]" >&2
        exit 2
        ;;
    *) break ;;
    esac
    shift
done
out=$(realpath -m "${1:-$root/build/dist}")
package_build=${DEMOS_PACKAGE_BUILD_DIR:-$root/build/package}
package_arm64_build=${DEMOS_PACKAGE_ARM64_BUILD_DIR:-$root/build/package-arm64}
windows32=${DEMOS_WINDOWS_BUILD_DIR:-$root/build/windows}
windows64=${DEMOS_WINDOWS64_BUILD_DIR:-$root/build/windows64}
web=${DEMOS_WEB_OUTPUT_DIR:-$root/build/web}

# What is made must not depend on who makes it: files are readable by all,
# names sort and times print the same way everywhere.
umask 022
export TZ=UTC LC_ALL=C.UTF-8
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if ! SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
        [ -z "$SOURCE_DATE_EPOCH" ]; then
        echo "release: $root is no git checkout: set SOURCE_DATE_EPOCH to the" \
             "release's time (seconds since 1970)" >&2
        exit 1
    fi
fi
case "$SOURCE_DATE_EPOCH" in
'' | *[!0-9]*)
    echo "release: SOURCE_DATE_EPOCH is no number of seconds: $SOURCE_DATE_EPOCH" >&2
    exit 1
    ;;
esac
export SOURCE_DATE_EPOCH

if [ $windows_built -eq 1 ]; then
    for exe in "$windows32"/{quorvane,ylvento}.exe "$windows64"/{quorvane,ylvento}.exe; do
        if [ ! -f "$exe" ]; then
            echo "release: $exe is missing; build it with scripts/cross-build-windows.sh" \
                 "or leave out --windows-built" >&2
            exit 1
        fi
    done
fi
if [ $web_built -eq 1 ]; then
    for page in "$web"/{quorvane,ylvento}/index.html; do
        if [ ! -f "$page" ]; then
            echo "release: $page is missing; build it with scripts/build-web.sh" \
                 "or leave out --web-built" >&2
            exit 1
        fi
    done
fi

"$root/scripts/install-deps.sh" build arm64 release

# Debian's hardening flags for a package of the architecture given
# (fortified functions, the stack protector, read-only relocations bound at
# start). -g is left out: the package ships stripped programs and no debug
# symbols, and debug information would tie the programs' build ids to the
# build's folder.
hardening_flags() {
    local architecture=$1 what=$2
    (cd "$root" && DEB_HOST_ARCH=$architecture DEB_BUILD_MAINT_OPTIONS=hardening=+all \
        dpkg-buildflags --get "$what" 2>/dev/null) | sed 's/\(^\| \)-g\( \|$\)/ /g'
}

# make_deb <build folder> <Debian architecture> [cmake options]: the
# Release build of both programs in the folder, packed by cpack into its
# cpack folder.
make_deb() {
    local build=$1 architecture=$2
    shift 2
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDEMOS_TESTS=OFF \
        -DDEMOS_SANITIZE=OFF \
        -DCMAKE_CXX_FLAGS="$(hardening_flags "$architecture" CPPFLAGS) $(hardening_flags "$architecture" CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(hardening_flags "$architecture" LDFLAGS)" "$@" >/dev/null
    cmake --build "$build" -j"$(build_jobs)"
    rm -rf "$build/cpack"
    (cd "$build" && cpack -G DEB -B "$build/cpack")
}

echo "release: the Debian package" >&2
make_deb "$package_build" amd64
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$package_build/CMakeCache.txt")

echo "release: the arm64 Debian package" >&2
make_deb "$package_arm64_build" arm64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake"

if [ $windows_built -eq 1 ]; then
    echo "release: the Windows programs as built in $windows32 and $windows64" >&2
else
    echo "release: the Windows programs" >&2
    DEMOS_WINDOWS_BUILD_DIR=$windows32 DEMOS_WINDOWS64_BUILD_DIR=$windows64 \
        "$root/scripts/cross-build-windows.sh"
fi

if [ $web_built -eq 1 ]; then
    echo "release: the pages as built in $web" >&2
else
    echo "release: the pages" >&2
    DEMOS_WEB_OUTPUT_DIR=$web "$root/scripts/build-web.sh"
fi

rm -rf "$out"
mkdir -p "$out"
cp "$package_build/cpack/quorvane-ylvento_${version}_amd64.deb" \
    "$package_arm64_build/cpack/quorvane-ylvento_${version}_arm64.deb" "$out/"
"$root/packaging/windows/make_zip.py" "$version" "$windows32" "$windows64" \
    "$out/quorvane-ylvento-$version-windows.zip"
"$root/packaging/windows/make_msi.py" "$version" "$windows32" "$out/quorvane-ylvento-$version.msi"
(cd "$out" && sha256sum ./*.deb ./*.zip ./*.msi | sed 's| \./| |' >SHA256SUMS)
"$root/packaging/site/make_site.py" "$version" "$web" "$out"

echo "release: version $version in $out:" >&2
(cd "$out" && ls -l) >&2
