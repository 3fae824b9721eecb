#!/usr/bin/env bash
# Builds the browser versions of both programs (Release, with emscripten, in
# build/web-cmake) and puts each one's page, ready to be served as it is,
# in build/web/quorvane/ and build/web/ylvento/:
#   index.html  page.js  page.css  <program>.js  <program>.wasm
#   manifest.webmanifest  icon.svg  icon-192.png  icon-512.png
#   icon-maskable-192.png  icon-maskable-512.png
#   service-worker.js (written last, on the finished folder: it names every
#                      other file and their hash)
# The same commit gives the same files, byte for byte, whatever the build
# folder, umask, time zone or locale; with SOURCE_DATE_EPOCH set, the
# files' times are that time.
#
#   scripts/build-web.sh
#   scripts/serve-web.sh        # then open the addresses it prints
#
# DEMOS_WEB_BUILD_DIR chooses another build folder, DEMOS_WEB_OUTPUT_DIR
# another output folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEMOS_WEB_BUILD_DIR:-$root/build/web-cmake}
output=${DEMOS_WEB_OUTPUT_DIR:-$root/build/web}
programs="quorvane ylvento"
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"

"$root/scripts/install-deps.sh" build web
# Debian's emscripten finds its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs

# What the compiler and the tools write does not depend on these.
export LC_ALL=C TZ=UTC
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
# shellcheck disable=SC2086 # the names are single words
cmake --build "$build" -j"$(build_jobs)" --target $programs
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
if [ -z "$version" ]; then
    echo "build-web.sh: no project version in $build/CMakeCache.txt" >&2
    exit 1
fi

page_files="index.html page.js page.css manifest.webmanifest icon.svg icon-192.png icon-512.png
    icon-maskable-192.png icon-maskable-512.png"
for program in $programs; do
    from=$build/web/$program
    to=$output/$program
    rm -rf "$to"
    mkdir -p "$to"
    for file in $page_files "$program.js" "$program.wasm"; do
        cp "$from/$file" "$to/$file"
    done
    # The same modes whatever the umask (the linker marks the .wasm
    # executable).
    chmod 755 "$to"
    chmod 644 "$to"/*
    python3 "$root/platform/web/page/write_service_worker.py" "$to" "$program" "$version" >/dev/null
    chmod 644 "$to/service-worker.js"
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        touch -h -d "@$SOURCE_DATE_EPOCH" "$to" "$to"/*
    fi
    echo "$program: $to/index.html"
done
