#!/usr/bin/env bash
# Serves the pages scripts/build-web.sh made (build/web) on this machine
# only, until interrupted.
#
#   scripts/serve-web.sh [port]     # default port 8080
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pages=${DEMOS_WEB_OUTPUT_DIR:-$root/build/web}
port=${1:-8080}

if [ ! -f "$pages/quorvane/index.html" ] || [ ! -f "$pages/ylvento/index.html" ]; then
    echo "serve-web: no pages in $pages; build them with scripts/build-web.sh" >&2
    exit 1
fi
echo "quorvane: http://127.0.0.1:$port/quorvane/"
echo "ylvento:  http://127.0.0.1:$port/ylvento/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$pages"
