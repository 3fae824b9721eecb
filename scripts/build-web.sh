#!/usr/bin/env bash
# Builds the browser versions of both programs (Release, with emscripten, in
# build/web-cmake) and puts each one's page, ready to be served as it is,
# in build/web/quorvane/ and build/web/ylvento/:
#   index.html  page.js  page.css  <program>.js  <program>.wasm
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

emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
# shellcheck disable=SC2086 # the names are single words
cmake --build "$build" -j"$(build_jobs)" --target $programs

for program in $programs; do
    from=$build/web/$program
    to=$output/$program
    rm -rf "$to"
    mkdir -p "$to"
    for file in index.html page.js page.css "$program.js" "$program.wasm"; do
        cp "$from/$file" "$to/$file"
    done
    echo "$program: $to/index.html"
done
