#!/usr/bin/env bash
# Makes every release artifact, from the sources as they are, into one
# folder (build/dist unless given):
#
#   quorvane-ylvento_<version>_amd64.deb      the Debian package of both programs
#                                             (cpack, from the Release build in build/package)
#   quorvane-ylvento_<version>_arm64.deb      the same for arm64 machines, cross-built
#                                             (cmake/aarch64-linux-gnu.cmake) in
#                                             build/package-arm64; its dependencies are
#                                             read off the arm64 programs against
#                                             Debian's arm64 libraries
#   quorvane-ylvento-<version>-windows.zip    the Windows programs: 32-bit at the top,
#                                             64-bit in a folder of their own
#   SHA256SUMS                                the artifacts' checksums
#
#   scripts/release.sh [--windows-built] [folder]
#
# The Windows programs are cross-built (scripts/cross-build-windows.sh) into
# build/windows and build/windows64. --windows-built takes them from there
# as they are instead: scripts/test.sh passes it right after its own
# cross-build of the same sources, so they are not built twice.
#
# DEMOS_PACKAGE_BUILD_DIR, DEMOS_PACKAGE_ARM64_BUILD_DIR,
# DEMOS_WINDOWS_BUILD_DIR and DEMOS_WINDOWS64_BUILD_DIR choose other build
# folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"
windows_built=0
if [ "${1:-}" = --windows-built ]; then
    windows_built=1
    shift
fi
case "${1:-}" in
-*)
    echo "usage: $0 [--windows-built] [folder]" >&2
    exit 2
    ;;
esac
out=$(realpath -m "${1:-$root/build/dist}")
package_build=${DEMOS_PACKAGE_BUILD_DIR:-$root/build/package}
package_arm64_build=${DEMOS_PACKAGE_ARM64_BUILD_DIR:-$root/build/package-arm64}
windows32=${DEMOS_WINDOWS_BUILD_DIR:-$root/build/windows}
windows64=${DEMOS_WINDOWS64_BUILD_DIR:-$root/build/windows64}

if [ $windows_built -eq 1 ]; then
    for exe in "$windows32"/{quorvane,ylvento}.exe "$windows64"/{quorvane,ylvento}.exe; do
        if [ ! -f "$exe" ]; then
            echo "release: $exe is missing; build it with scripts/cross-build-windows.sh" \
                 "or leave out --windows-built" >&2
            exit 1
        fi
    done
fi

"$root/scripts/install-deps.sh" build arm64 release

# make_deb <build folder> [cmake options]: the Release build of both
# programs in the folder, packed by cpack into its cpack folder.
make_deb() {
    local build=$1
    shift
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDEMOS_TESTS=OFF \
        -DDEMOS_SANITIZE=OFF "$@" >/dev/null
    cmake --build "$build" -j"$(build_jobs)"
    rm -rf "$build/cpack"
    (cd "$build" && cpack -G DEB -B "$build/cpack")
}

echo "release: the Debian package" >&2
make_deb "$package_build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$package_build/CMakeCache.txt")

echo "release: the arm64 Debian package" >&2
make_deb "$package_arm64_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake"

if [ $windows_built -eq 1 ]; then
    echo "release: the Windows programs as built in $windows32 and $windows64" >&2
else
    echo "release: the Windows programs" >&2
    DEMOS_WINDOWS_BUILD_DIR=$windows32 DEMOS_WINDOWS64_BUILD_DIR=$windows64 \
        "$root/scripts/cross-build-windows.sh"
fi

rm -rf "$out"
mkdir -p "$out"
cp "$package_build/cpack/quorvane-ylvento_${version}_amd64.deb" \
    "$package_arm64_build/cpack/quorvane-ylvento_${version}_arm64.deb" "$out/"
"$root/packaging/windows/make_zip.py" "$version" "$windows32" "$windows64" \
    "$out/quorvane-ylvento-$version-windows.zip"
(cd "$out" && sha256sum ./*.deb ./*.zip | sed 's| \./| |' >SHA256SUMS)

echo "release: version $version in $out:" >&2
(cd "$out" && ls -l) >&2
