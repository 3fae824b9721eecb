# shellcheck shell=bash
# What the scripts in scripts/ do the same way, in one place. Sourced, not
# run:
#
#   . "$root/scripts/lib/common.sh"
#
# Defines functions only; sourcing it changes nothing by itself.

# SDL's X11 message box draws its text with the locale's character set: in
# the plain C locale the programs' Cyrillic notice would come out blank.
# Keeps a UTF-8 locale the caller already has, switches to C.UTF-8
# otherwise.
use_utf8_locale() {
    case "$(locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) export LC_ALL=C.UTF-8 ;;
    esac
}

# How many compile jobs a build runs at once: DEMOS_BUILD_JOBS when set,
# otherwise one per processor. Every build comes before anything is timed or
# run, so the machine's whole width is used; on a machine shared with
# others, DEMOS_BUILD_JOBS=1 (or 2) leaves them room.
build_jobs() {
    echo "${DEMOS_BUILD_JOBS:-$(nproc)}"
}
