# shellcheck shell=bash
# Sanitizer settings for running the tests of a DEMOS_SANITIZE=ON build.
# Source it after starting the test display (the preload is for the tests,
# not for the X server):
#
#   eval "$(scripts/test-display.sh start)"
#   . tests/sanitizer/env.sh build/test
#   LD_PRELOAD=$DEMOS_SANITIZER_PRELOAD ctest --test-dir build/test
#
# It builds the library keeper (keep_libraries_loaded.cpp) into the given
# build folder and exports the sanitizer options. These are the same as the
# defaults of sanitizer_defaults.cpp, for builds that do not have those
# compiled in.
demos_sanitizer_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DEMOS_SANITIZER_PRELOAD=${1:?usage: . tests/sanitizer/env.sh BUILD_DIR}/keep_libraries_loaded.so
if [ ! -e "$DEMOS_SANITIZER_PRELOAD" ] \
    || [ "$demos_sanitizer_dir/keep_libraries_loaded.cpp" -nt "$DEMOS_SANITIZER_PRELOAD" ]; then
    g++ -shared -fPIC -O2 -o "$DEMOS_SANITIZER_PRELOAD" "$demos_sanitizer_dir/keep_libraries_loaded.cpp"
fi
# The preload comes before the sanitizer runtime in the load order, which is
# harmless here because it defines no allocation routine.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$demos_sanitizer_dir/lsan.supp:print_suppressions=0
export DEMOS_SANITIZER_PRELOAD
unset demos_sanitizer_dir
