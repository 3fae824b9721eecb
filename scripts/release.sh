#!/usr/bin/env bash
# Makes every release artifact, from the sources as they are, into one
# folder (build/dist unless given):
#
#   quorvane-ylvento_<version>_amd64.deb      the Debian package of both programs
#                                             (cpack, from the Release build in build/package)
#   quorvane-ylvento-<version>-windows.zip    the Windows programs: 32-bit at the top,
#                                             64-bit in a folder of their own
#   SHA256SUMS                                the artifacts' checksums
#
#   scripts/release.sh [folder]
#
# DEMOS_PACKAGE_BUILD_DIR, DEMOS_WINDOWS_BUILD_DIR and
# DEMOS_WINDOWS64_BUILD_DIR choose other build folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/dist}")
package_build=${DEMOS_PACKAGE_BUILD_DIR:-$root/build/package}
windows32=${DEMOS_WINDOWS_BUILD_DIR:-$root/build/windows}
windows64=${DEMOS_WINDOWS64_BUILD_DIR:-$root/build/windows64}

"$root/scripts/install-deps.sh"

echo "release: the Debian package" >&2
cmake -S "$root" -B "$package_build" -DCMAKE_BUILD_TYPE=Release -DDEMOS_TESTS=OFF \
    -DDEMOS_SANITIZE=OFF >/dev/null
cmake --build "$package_build" -j"$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$package_build/CMakeCache.txt")
rm -rf "$package_build/cpack"
(cd "$package_build" && cpack -G DEB -B "$package_build/cpack")

echo "release: the Windows programs" >&2
DEMOS_WINDOWS_BUILD_DIR=$windows32 DEMOS_WINDOWS64_BUILD_DIR=$windows64 \
    "$root/scripts/cross-build-windows.sh"

rm -rf "$out"
mkdir -p "$out"
cp "$package_build/cpack/quorvane-ylvento_${version}_amd64.deb" "$out/"
"$root/packaging/windows/make_zip.py" "$version" "$windows32" "$windows64" \
    "$out/quorvane-ylvento-$version-windows.zip"
(cd "$out" && sha256sum ./*.deb ./*.zip | sed 's| \./| |' >SHA256SUMS)

echo "release: version $version in $out:" >&2
(cd "$out" && ls -l) >&2
