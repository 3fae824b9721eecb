#!/bin/sh
# The soundtrack fuzzer: builds tests/fuzz with clang-14 and runs it for a
# while over the seed corpus (seeds/) and the kept crash inputs (crashes/).
#
#     tests/fuzz/run.sh [seconds] [--sanitized-sdl]
#
# seconds: how long to fuzz (default 60). --sanitized-sdl links SDL built
# from Debian's source package with the same sanitizers (build-sdl.sh), so
# undefined behaviour inside SDL's decoder and converter shows too.
# DEMOS_FUZZ_FLAGS adds libFuzzer options (e.g. -print_coverage=1 for the
# edges covered in each function at the end, -jobs=2 -workers=2).
# Everything it makes is in $DEMOS_FUZZ_BUILD (default build/fuzz): the
# build, the corpus the run grows (kept for the next run), and any input
# that failed, under artifacts/, and the run's output in fuzz.log (every
# refused file is one line of it), of which the end and any sanitizer
# report are shown. Exit code 0 when nothing failed.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=60
sanitized_sdl=
for argument in "$@"; do
    case $argument in
    --sanitized-sdl) sanitized_sdl=1 ;;
    *[!0-9]* | '') echo "usage: $0 [seconds] [--sanitized-sdl]" >&2; exit 2 ;;
    *) seconds=$argument ;;
    esac
done
build=${DEMOS_FUZZ_BUILD:-$root/build/fuzz}
mkdir -p "$build"
build=$(cd "$build" && pwd)

sdl_option=
target_build=$build/target
if [ -n "$sanitized_sdl" ]; then
    # SDL's source comes from Debian's archive: where it cannot be had (a
    # mirror without sources), the run goes on over Debian's own SDL, which
    # still shows every fault of ours, and says so.
    if "$here/build-sdl.sh" "$build/sdl"; then
        sdl_option="-DSDL2_DIR=$build/sdl/install/lib/cmake/SDL2"
        target_build=$build/target-sanitized-sdl
    else
        echo "fuzz: SDL could not be built from Debian's source package; fuzzing over" \
             "Debian's own SDL instead, without the sanitizers inside SDL" >&2
    fi
fi
# shellcheck disable=SC2086 # sdl_option is one word or none; the flags are words
cmake -S "$here" -B "$target_build" -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo $sdl_option >"$build/configure.log" 2>&1 \
    || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$target_build" -j2 >"$build/build.log" 2>&1 \
    || { cat "$build/build.log" >&2; exit 1; }

# The target writes the file it plays into its current directory.
work=$build/work
rm -rf "$work"
mkdir -p "$work" "$build/corpus" "$build/artifacts"
cd "$work"
status=0
# Memory: a sound the layer holds is bounded (platform/sdl/media.h), so a
# run growing past 1 GB is a failure, as is one input taking 10 s.
# The sanitizers' settings are built into the target (sanitizer_defaults.cpp).
"$target_build/fuzz_soundtrack" "$build/corpus" "$here/seeds" "$here/crashes" \
    -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=1024 \
    -malloc_limit_mb=512 -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    ${DEMOS_FUZZ_FLAGS:-} >"$build/fuzz.log" 2>&1 || status=$?
cd "$root"
rm -rf "$work"
grep -E '^(Done|stat::|INFO: seed corpus|#[0-9]+ +DONE)' "$build/fuzz.log" || true
if [ "$status" -ne 0 ]; then
    grep -A60 -E '^==[0-9]+==ERROR|runtime error|^SUMMARY' "$build/fuzz.log" | head -120 >&2 || true
    echo "fuzz: an input failed (exit $status); it is in $build/artifacts/" >&2
fi
exit "$status"
