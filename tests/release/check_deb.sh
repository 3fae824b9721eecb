#!/usr/bin/env bash
# Checks what the Debian package holds and declares, beyond lintian's
# checks: exactly the expected files, in the places Debian keeps them (the
# programs as games: /usr/games, section 6 man pages, the section games,
# desktop entries in the Game category); the version the project sets; dependencies read off the programs, which must
# name SDL, OpenGL and GLU (the programs open libGL.so.1 through SDL); and
# the desktop entries starting the programs by name, with their icons; the
# Debian architecture it is for, and programs built for that machine.
#
#   check_deb.sh <package.deb> <version> [<architecture>, amd64 unless given]
set -euo pipefail
deb=$1
version=$2
architecture=${3:-amd64}
# What file(1) calls the machine of each architecture's programs.
case "$architecture" in
amd64) machine=x86-64 ;;
arm64) machine="ARM aarch64" ;;
*)
    echo "check-deb: no machine known for the architecture $architecture" >&2
    exit 2
    ;;
esac
problems=0
problem() { echo "check-deb: $*" >&2; problems=$((problems + 1)); }

expected="/usr/games/quorvane
/usr/games/ylvento
/usr/share/applications/quorvane.desktop
/usr/share/applications/ylvento.desktop
/usr/share/doc/quorvane-ylvento/changelog.gz
/usr/share/doc/quorvane-ylvento/copyright
/usr/share/icons/hicolor/scalable/apps/quorvane.svg
/usr/share/icons/hicolor/scalable/apps/ylvento.svg
/usr/share/man/man6/quorvane.6.gz
/usr/share/man/man6/ylvento.6.gz
/usr/share/metainfo/org.quorvane_ylvento.quorvane.metainfo.xml
/usr/share/metainfo/org.quorvane_ylvento.ylvento.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | LC_ALL=C sort)
[ "$files" = "$expected" ] || problem "files:"$'\n'"$files"$'\n'"expected:"$'\n'"$expected"

[ "$(dpkg-deb -f "$deb" Section)" = games ] || problem "section $(dpkg-deb -f "$deb" Section), not games"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || problem "version $(dpkg-deb -f "$deb" Version), not $version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$architecture" ] \
    || problem "architecture $(dpkg-deb -f "$deb" Architecture), not $architecture"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libgl1 libglu1-mesa libc6; do
    grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || problem "Depends lacks $library: $depends"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
for program in quorvane ylvento; do
    entry=$scratch/usr/share/applications/$program.desktop
    grep -qx "Exec=$program" "$entry" || problem "$program.desktop does not start $program"
    grep -qx "Type=Application" "$entry" || problem "$program.desktop is not an application"
    grep -qx "Icon=$program" "$entry" || problem "$program.desktop does not show the program's icon"
    grep -qx "Categories=Game;Amusement;" "$entry" || problem "$program.desktop is not in Game;Amusement;"
    zcat "$scratch/usr/share/man/man6/$program.6.gz" | grep -q "^\.TH ${program^^} 6 .*\"$version\"" \
        || problem "$program.6 is not a section 6 page of version $version"
    file -b "$scratch/usr/games/$program" | grep -q 'ELF 64-bit.*stripped' \
        || problem "$program is not a stripped program: $(file -b "$scratch/usr/games/$program")"
    file -b "$scratch/usr/games/$program" | grep -q "ELF 64-bit LSB [a-z -]*executable, $machine," \
        || problem "$program is not an $architecture program: $(file -b "$scratch/usr/games/$program")"
    file -b "$scratch/usr/games/$program" | grep -q 'not stripped' \
        && problem "$program is not stripped"
done

[ $problems -eq 0 ] || exit 1
echo "check-deb: $(basename "$deb"): the expected $architecture files; depends on $depends"
