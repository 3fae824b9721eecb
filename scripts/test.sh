#!/usr/bin/env bash
# Cross-builds the Windows programs and the arm64 Linux ones, builds the
# browser pages, makes the release (its artifacts and its site), builds the
# tests with AddressSanitizer and UndefinedBehaviorSanitizer, and runs them
# all on a private X server: those of our layer natively, those of the
# Windows build under Wine, the release checks (the amd64 and arm64 Debian
# packages each installed into a clean Debian root of its architecture, the
# arm64 one emulated; the Windows zip; the whole release built again and
# compared byte for byte), the browser pages' tests in headless Chromium and
# Firefox, the site's in Chromium, Firefox and WebKit, and the call-stream
# check of every build against the Linux one.
# Exits non-zero when any step failed; every step runs even after an earlier
# one failed (except the tests, which need the build), so one run shows all
# that is wrong.
#
#   scripts/test.sh          # build in build/test, cross-build in build/windows
#
# DEMOS_TEST_BUILD_DIR, DEMOS_WINDOWS_BUILD_DIR, DEMOS_WINDOWS64_BUILD_DIR,
# DEMOS_ARM64_BUILD_DIR, DEMOS_PACKAGE_BUILD_DIR,
# DEMOS_PACKAGE_ARM64_BUILD_DIR and DEMOS_RELEASE_OUT choose other build
# folders; DEMOS_CTEST_TIMEOUT (seconds, default 3000) bounds the whole
# test run; DEMOS_TEST_JOBS runs that many tests at once (default: one per
# processor, nproc; 1 runs them one after another). Tests that share
# something (the test display, the Wine prefix, the kernel's emulator
# registrations) never meet: their registrations give ctest the locks that
# keep them apart, and the whole builds the processors they take.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEMOS_TEST_BUILD_DIR:-$root/build/test}
windows32=${DEMOS_WINDOWS_BUILD_DIR:-$root/build/windows}
windows64=${DEMOS_WINDOWS64_BUILD_DIR:-$root/build/windows64}
arm64=${DEMOS_ARM64_BUILD_DIR:-$root/build/arm64}
release=${DEMOS_RELEASE_OUT:-$root/build/dist}
web=$root/build/web
ctest_timeout=${DEMOS_CTEST_TIMEOUT:-3000}
test_jobs=${DEMOS_TEST_JOBS:-$(nproc)}
# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$root/scripts/lib/common.sh"
started=$(date +%s)
failed=()
test_counts=""

step() {
    echo
    echo "=== $* ($(($(date +%s) - started)) s)"
}

# The test display's keyboard map and key repeat settings, as text.
display_keys() {
    xmodmap -pke 2>&1
    xset q 2>&1 | grep -A1 'auto repeat'
}

# What is in the temporary folder, one name a line.
temp_names() {
    find "${TMPDIR:-/tmp}" -mindepth 1 -maxdepth 1 -printf '%f\n' 2>/dev/null | sort
}

stop_display() {
    if [ -n "${DEMOS_TEST_XSERVER_PID:-}" ]; then
        "$root/scripts/test-display.sh" stop || true
        unset DEMOS_TEST_XSERVER_PID
    fi
}

# The installing step may register an emulator for 32-bit programs with the
# kernel (scripts/i386-emulation.sh), and the arm64 release checks one for
# arm64 programs (scripts/arm64-emulation.sh, through
# tests/release/clean_root.sh); what the run registered or mounted is
# removed at its end, so the machine is left as it was found.
i386_before=$("$root/scripts/i386-emulation.sh" state)
arm64_before=$("$root/scripts/arm64-emulation.sh" state)
finish() {
    stop_display
    "$root/scripts/arm64-emulation.sh" restore "$arm64_before" || true
    "$root/scripts/i386-emulation.sh" restore "$i386_before" || true
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The Cyrillic notice needs a UTF-8 locale.
use_utf8_locale

step "installing the packages"
if ! "$root/scripts/install-deps.sh" all; then
    echo "test: the packages could not be installed" >&2
    exit 1
fi

step "cross-building the Windows programs"
extra_options=()
# release.sh packs this build instead of making its own.
release_options=()
if DEMOS_WINDOWS_BUILD_DIR=$windows32 DEMOS_WINDOWS64_BUILD_DIR=$windows64 \
    "$root/scripts/cross-build-windows.sh"; then
    release_options+=(--windows-built)
    extra_options+=(-DDEMOS_WINDOWS64_DIR="$windows64" -DDEMOS_WINDOWS32_BUILD_DIR="$windows32")
    # The 32-bit build runs under Wine where 32-bit code runs, natively or
    # emulated (then it draws into one pixel for the call-stream check).
    if how=$("$root/scripts/runs-32bit-code.sh"); then
        echo "test: 32-bit programs run here $how: the 32-bit build is run under Wine"
        extra_options+=(-DDEMOS_WINDOWS32_DIR="$windows32")
    else
        echo "test: 32-bit programs run here $how: the 32-bit build is checked, not run"
        extra_options+=(-DDEMOS_WINDOWS32_DIR=)
    fi
else
    failed+=("Windows cross-build")
fi

step "cross-building the arm64 programs"
if DEMOS_ARM64_BUILD_DIR=$arm64 "$root/scripts/cross-build-arm64.sh"; then
    extra_options+=(-DDEMOS_ARM64_DIR="$arm64")
else
    failed+=("arm64 cross-build")
    extra_options+=(-DDEMOS_ARM64_DIR=)
fi

step "building the browser pages"
if DEMOS_WEB_OUTPUT_DIR=$web "$root/scripts/build-web.sh"; then
    extra_options+=(-DDEMOS_WEB_DIR="$web")
    release_options+=(--web-built)
else
    failed+=("browser pages")
    extra_options+=(-DDEMOS_WEB_DIR=)
fi

step "making the release artifacts and the site"
if DEMOS_WINDOWS_BUILD_DIR=$windows32 DEMOS_WINDOWS64_BUILD_DIR=$windows64 \
    DEMOS_WEB_OUTPUT_DIR=$web "$root/scripts/release.sh" "${release_options[@]}" "$release"; then
    extra_options+=(-DDEMOS_RELEASE_DIR="$release")
else
    failed+=("release artifacts")
    extra_options+=(-DDEMOS_RELEASE_DIR=)
fi

# A minute of the soundtrack fuzzer, over SDL rebuilt from Debian's source
# with the sanitizers (tests/fuzz/run.sh; docs/TESTING.md has the longer
# run). Its build, corpus and any failed input stay in build/fuzz.
step "fuzzing the soundtrack path for a minute"
if ! DEMOS_FUZZ_BUILD=${DEMOS_FUZZ_BUILD_DIR:-$root/build/fuzz} \
    "$root/tests/fuzz/run.sh" 60 --sanitized-sdl; then
    failed+=("soundtrack fuzzing")
fi

step "configuring and building $build (Debug, sanitizers, tests)"
built=0
if cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DDEMOS_SANITIZE=ON -DDEMOS_TESTS=ON \
    "${extra_options[@]}" \
    && cmake --build "$build" -j"$(build_jobs)"; then
    built=1
else
    failed+=("build")
fi

if [ $built -eq 1 ]; then
    temp_before=$(temp_names)
    # The folder of the X servers' sockets, which the first server on a
    # machine without one makes; removed at the end if the run made it and
    # every server took its socket away.
    x11_sockets_before=0
    [ ! -d /tmp/.X11-unix ] || x11_sockets_before=1
    step "starting the test display"
    if display_env=$("$root/scripts/test-display.sh" start); then
        eval "$display_env"
        echo "$display_env"

        # What the suite must leave as it found it on the display: the
        # keyboard map and the repeat rate.
        keys_before=$(display_keys)

        # Where no login session gives a runtime folder, libraries the
        # tests reach (the sound library under SDL, for one) make their own
        # in /tmp and link to it from the home folder: the suite gets one of
        # its own in the build folder instead, removed after it.
        own_runtime=""
        if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
            own_runtime=$build/test-runtime
            rm -rf "$own_runtime" && mkdir -m 700 "$own_runtime"
            export XDG_RUNTIME_DIR=$own_runtime
        fi

        step "running the tests, $test_jobs at a time (at most $ctest_timeout s)"
        timeout -k 10 "$ctest_timeout" \
            ctest --test-dir "$build" -j"$test_jobs" --output-on-failure 2>&1 \
            | tee "$build/ctest.log"
        ctest_status=${PIPESTATUS[0]}
        # "100% tests passed, 0 tests failed out of 42" becomes the counts
        # repeated as the last line of the whole run.
        counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' \
            "$build/ctest.log" | tail -1)
        if [ -n "$counts" ]; then
            read -r failed_count total_count <<<"$counts"
            test_counts="$((total_count - failed_count)) passed, $failed_count failed"
        fi
        if [ "$ctest_status" -eq 124 ] || [ "$ctest_status" -eq 137 ]; then
            echo "test: the test run took longer than $ctest_timeout s and was stopped" >&2
        fi
        [ "$ctest_status" -eq 0 ] || failed+=("tests")
        if [ -n "$own_runtime" ]; then
            unset XDG_RUNTIME_DIR
            rm -rf "$own_runtime"
        fi
        if [ "$(display_keys)" = "$keys_before" ]; then
            echo "test: the test display's keyboard map and repeat rate are as they were"
        else
            echo "test: the tests left the test display's keyboard map or repeat rate changed:" >&2
            diff <(echo "$keys_before") <(display_keys) >&2
            failed+=("keyboard left changed")
        fi
        stop_display
        [ "$x11_sockets_before" -eq 1 ] || rmdir /tmp/.X11-unix 2>/dev/null || true
        # The temporary folder is shared with the rest of the machine, so
        # what is new in it is named rather than failed: on a quiet machine
        # the list is empty.
        temp_left=$(comm -13 <(echo "$temp_before") <(temp_names))
        if [ -z "$temp_left" ]; then
            echo "test: nothing new is left in ${TMPDIR:-/tmp}"
        else
            echo "test: new in ${TMPDIR:-/tmp} since the tests started:" >&2
            echo "$temp_left" >&2
        fi
    else
        failed+=("test display")
    fi
fi

step "done"
status=0
if [ ${#failed[@]} -gt 0 ]; then
    echo "test: FAILED: ${failed[*]} ($(($(date +%s) - started)) s)"
    status=1
else
    echo "test: all steps passed ($(($(date +%s) - started)) s)"
fi
[ -z "$test_counts" ] || echo "ctest: $test_counts"
exit $status
