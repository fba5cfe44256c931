#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package, unpacks it into a scratch root and runs the installed render
# tool on a short run that a space ends at the first growth iteration.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/*.deb)
dpkg-deb -x "$deb" "$work/root"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q 'libc6' <<<"$depends"
grep -q 'libsdl2' <<<"$depends"
test -x "$work/root/usr/bin/turfomaximatic"
test -f "$work/root/usr/share/applications/turfomaximatic.desktop"
test -f "$work/root/usr/share/man/man6/turfomaximatic-render.6"* 
"$work/root/usr/bin/turfomaximatic-render" --key 0:space --scenes "$work/scenes.tsv"
tail -n 1 "$work/scenes.tsv" | grep -q -P '^end\tendShow\t'
echo "installed render tool ran: $(tail -n 1 "$work/scenes.tsv" | cut -f1-4)"
