#!/usr/bin/env bash
# Serves the release's site, which scripts/release.sh made (build/dist: the
# landing page at /, the programs' pages under it), on this machine only,
# until interrupted.
#
#   scripts/serve-web.sh [port] [folder]     # default port 8080, folder build/dist
#
# Any static web host serves the same folder as it is, at its root or under
# any path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
site=${2:-$root/build/dist}

case "$port" in
'' | *[!0-9]*)
    echo "usage: $0 [port] [folder]" >&2
    exit 2
    ;;
esac
if [ ! -f "$site/index.html" ] || [ ! -f "$site/quorvane/index.html" ] ||
    [ ! -f "$site/ylvento/index.html" ]; then
    echo "serve-web: no site in $site; make it with scripts/release.sh" >&2
    exit 1
fi
echo "the site: http://127.0.0.1:$port/"
echo "quorvane: http://127.0.0.1:$port/quorvane/index.html"
echo "ylvento:  http://127.0.0.1:$port/ylvento/index.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
