#!/usr/bin/env bash
# The long run: each program renders at least `frames` frames (default
# 100,000) under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# on a private test display, ylvento cycling its draw modes and nudging its
# aim with keys as it goes. Resident memory (VmRSS) is sampled every 2 s;
# the run passes when memory is flat after the first 1,000 frames (the
# lowest reading of the last third of the run at most 4 MiB above the lowest
# of the first third), the program ends with code 1 on Escape, and no sanitizer
# reported anything. Run by hand; it takes tens of minutes per program.
#
#   scripts/long-run.sh [frames] [program...]     # programs: ylvento quorvane
#
# Builds in build/longrun (DEMOS_LONGRUN_BUILD_DIR to change); the samples
# go to $build/long-run-<program>.csv and the output to .out beside them.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEMOS_LONGRUN_BUILD_DIR:-$root/build/longrun}
frames=${1:-100000}
shift || true
programs=${*:-ylvento quorvane}
settle=1000
allowed_kib=4096

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DDEMOS_SANITIZE=ON -DDEMOS_TESTS=ON \
    >/dev/null || exit 1
cmake --build "$build" -j2 --target ylvento quorvane frame_stats dismiss_notice >/dev/null || exit 1

case "$(locale charmap 2>/dev/null)" in UTF-8) ;; *) export LC_ALL=C.UTF-8 ;; esac
eval "$("$root/scripts/test-display.sh" start)" || exit 1
trap '"$root/scripts/test-display.sh" stop' EXIT
# A small quarantine: with the default 256 MiB of freed blocks held back,
# the resident size swings by hundreds of MiB with the driver's per-frame
# buffers and says nothing about growth.
# The other sanitizer settings are built into the sanitizer build's programs.
export ASAN_OPTIONS="verify_asan_link_order=0:quarantine_size_mb=4"
. "$root/bench/frame_rate/frame_run.sh"

rss_kib() {
    awk '$1 == "VmRSS:" { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0
}

# One mode cycle of ylvento: two line-strip frames, one triangle-strip frame
# (seconds long), back to points; a nudge each way.
cycle_modes() {
    local stats=$1 pid=$2 now
    xdotool key w q
    now=$(stat_field "$stats" frames); wait_frames "$stats" $((now + 2)) "$pid" 60
    xdotool key q
    now=$(stat_field "$stats" frames); wait_frames "$stats" $((now + 1)) "$pid" 60
    xdotool key q s
}

status=0
for program in $programs; do
    stats=$build/long-run-$program.stats
    csv=$build/long-run-$program.csv
    out=$build/long-run-$program.out
    echo "seconds,frames,rss_kib" >"$csv"
    start_watched "$stats" "$build/$program" >"$out" 2>&1
    pid=$watched_pid
    [ "$program" = quorvane ] && dismiss_notice
    wait_frames "$stats" 3 "$pid" 60 || { echo "long run: $program presented no frame"; status=1; continue; }
    started=$(date +%s)
    settled_kib=0 highest_kib=0 last_cycle=$started
    while :; do
        sleep 2
        now_frames=$(stat_field "$stats" frames)
        kill -0 "$pid" 2>/dev/null || break
        rss=$(rss_kib "$pid")
        echo "$(($(date +%s) - started)),$now_frames,$rss" >>"$csv"
        if [ "$settled_kib" -eq 0 ] && [ "$now_frames" -ge $settle ]; then
            settled_kib=$rss highest_kib=$rss
        elif [ "$settled_kib" -gt 0 ] && [ "$rss" -gt "$highest_kib" ]; then
            highest_kib=$rss
        fi
        [ "$now_frames" -ge "$frames" ] && break
        if [ "$program" = ylvento ] && [ $(($(date +%s) - last_cycle)) -ge 20 ]; then
            cycle_modes "$stats" "$pid"
            last_cycle=$(date +%s)
        fi
    done
    last_kib=$(rss_kib "$pid")
    # The floor of the samples in the first and the last third after the
    # settling frames: triangle-strip frames lift the size for a moment by up
    # to about 12 MiB (llvmpipe's bins), a leak lifts the floor for good.
    read -r first_floor last_floor < <(awk -F, -v s=$settle 'NR > 1 && $2 >= s { r[n++] = $3 }
        END { a = b = 1e12; for (i = 0; i < n; i++) { if (i < n / 3 && r[i] < a) a = r[i];
              if (i >= n - n / 3 && r[i] < b) b = r[i] } print a, b }' "$csv")
    xdotool key Escape
    wait_exit "$pid" 20
    code=$exit_code
    total=$(stat_field "$stats" frames)
    growth=$((last_floor - first_floor))
    report=no
    grep -q -E "AddressSanitizer|LeakSanitizer|runtime error:" "$out" && report=yes
    echo "$program: $total frames in $(($(date +%s) - started)) s; exit code $code;" \
        "VmRSS ${settled_kib} KiB at frame $settle, highest ${highest_kib} KiB after," \
        "last ${last_kib} KiB; lowest in the first third ${first_floor} KiB, in the last" \
        "third ${last_floor} KiB (growth ${growth} KiB); sanitizer report: $report"
    if [ "$total" -lt "$frames" ] || [ "$code" != 1 ] || [ "$report" = yes ] ||
        [ "$growth" -gt $allowed_kib ]; then
        echo "long run: $program FAILED (see $out and $csv)"
        status=1
    fi
done
exit $status
