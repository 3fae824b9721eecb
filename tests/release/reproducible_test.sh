#!/usr/bin/env bash
# Builds the release a second time, from a copy of the same sources in
# another folder, with another umask, time zone and locale, and compares
# every file with the release folder given: they must be the same byte for
# byte. Where they differ it names the file (and, through diffoscope, what
# inside it differs).
#
#   reproducible_test.sh <source tree> <release folder> <scratch folder>
#
# The copy holds the files git knows of (tracked, or new and not ignored),
# as they are in the tree now, so the second build sees the same sources as
# the first; it has no .git, so SOURCE_DATE_EPOCH is the first tree's. The
# scratch folder is emptied first and removed once the builds match.
set -uo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 <source tree> <release folder> <scratch folder>" >&2
    exit 2
fi
source_tree=$(realpath "$1")
first=$(realpath "$2")
scratch=$(realpath -m "$3")

if [ ! -f "$first/SHA256SUMS" ]; then
    echo "reproducible: no release in $first (scripts/release.sh makes it)" >&2
    exit 1
fi
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_tree" log -1 --format=%ct)} || exit 1

rm -rf "$scratch"
# A longer path than the first tree's, so that no length is the same by chance.
copy=$scratch/another/folder/for/the/sources
second=$scratch/release
mkdir -p "$copy" || exit 1
(cd "$source_tree" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' name; do [ -e "$name" ] && printf '%s\0' "$name"; done |
    tar --null -T - -cf -) | tar -xf - -C "$copy" || exit 1

# Another locale than the first build's: a French one compiled into the
# scratch folder where the system's locales allow it, else the plain one.
locale_settings=(LC_ALL=POSIX)
if mkdir -p "$scratch/locales" &&
    localedef -i fr_FR -f UTF-8 "$scratch/locales/fr_FR.UTF-8" 2>/dev/null; then
    locale_settings=(LOCPATH="$scratch/locales" LC_ALL=fr_FR.UTF-8)
fi

echo "reproducible: building the release again in $copy" \
     "(umask 002, TZ=Pacific/Chatham, ${locale_settings[*]})"
if ! (umask 002 && env SOURCE_DATE_EPOCH="$epoch" TZ=Pacific/Chatham "${locale_settings[@]}" \
        DEMOS_BUILD_JOBS="${DEMOS_BUILD_JOBS:-$(nproc)}" \
        "$copy/scripts/release.sh" "$second" >"$scratch/release.log" 2>&1); then
    tail -40 "$scratch/release.log" >&2
    echo "reproducible: the second build failed (whole log: $scratch/release.log)" >&2
    exit 1
fi

# Every file of both folders by its path inside them.
files_of() {
    (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort)
}

# Every file and folder with its kind and permissions, which a host serving
# the site, or an archive made of it, keeps.
modes_of() {
    (cd "$1" && find . -mindepth 1 -printf '%y %m %P\n' | LC_ALL=C sort -k3)
}

status=0
names=$(diff <(modes_of "$first") <(modes_of "$second"))
if [ -n "$names" ]; then
    echo "reproducible: the two releases hold other files, or other modes (< first, > second):" >&2
    echo "$names" >&2
    status=1
fi
same=0
while IFS= read -r name; do
    [ -f "$second/$name" ] || continue
    if cmp -s "$first/$name" "$second/$name"; then
        same=$((same + 1))
        continue
    fi
    status=1
    echo "reproducible: $name differs" >&2
    if command -v diffoscope >/dev/null; then
        timeout 300 diffoscope --no-progress --max-text-report-size 10000 --text - \
            "$first/$name" "$second/$name" >&2
    else
        cmp "$first/$name" "$second/$name" >&2
    fi
done < <(files_of "$first")
echo "reproducible: $same of $(files_of "$first" | wc -l) files identical"
if [ $status -eq 0 ]; then
    rm -rf "$scratch"
else
    echo "reproducible: the second release is kept in $second" >&2
fi
exit $status
