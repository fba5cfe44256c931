#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian packages as tools/build-deb does for a release, checks them with lintian
# (any error or warning fails), unpacks the main one into a scratch root and runs the installed
# render tool on a short run that a space ends at the first growth iteration.
# Usage: package.sh SOURCE_DIR PACKAGE_BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$source_dir/tools/build-deb" "$work/out" "$build" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
echo "built:" "$(cd "$work/out" && echo *)"

lintian --pedantic --display-info --fail-on error,warning "$work"/out/*

version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)
if [[ "$version" != "$changelog_version" ]]; then
  echo "package version $version, but the changelog's latest entry is $changelog_version"
  exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q 'libc6' <<<"$depends"
grep -q 'libsdl2' <<<"$depends"
# The video writer's module is loaded at run time, yet its libraries are dependencies too.
grep -q 'libavcodec' <<<"$depends"

dpkg-deb -x "$deb" "$work/root"
test -x "$work/root/usr/games/turfomaximatic"
test -x "$work/root/usr/games/turfomaximatic-render"
desktop_entry=$work/root/usr/share/applications/turfomaximatic.desktop
desktop-file-validate "$desktop_entry"
grep -qx 'Exec=/usr/games/turfomaximatic' "$desktop_entry"
grep -q '^Keywords=.' "$desktop_entry"
metainfo=$(ls "$work"/root/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net --pedantic "$metainfo"
grep -q "<release version=\"$version\"" "$metainfo"
test -f "$work/root/usr/share/man/man6/turfomaximatic.6.gz"
test -f "$work/root/usr/share/man/man6/turfomaximatic-render.6.gz"
"$work/root/usr/games/turfomaximatic-render" --key 0:space --scenes "$work/scenes.tsv"
tail -n 1 "$work/scenes.tsv" | grep -q -P '^end\tendShow\t'
echo "installed render tool ran: $(tail -n 1 "$work/scenes.tsv" | cut -f1-4)"
# The installed tool finds its video module relative to itself, wherever the root is.
"$work/root/usr/games/turfomaximatic-render" --key 0:space --fps 1 --video "$work/show.mkv"
test -s "$work/show.mkv"
echo "installed render tool wrote a video with $(cd "$work/root" && echo usr/lib/*/turfomaximatic/*)"
