#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails, naming each one, when a tracked C++ file includes one of the project's headers other
# than by its path from the top of the tree ("sound/show_clock.h"). A path from the including
# file ("../x.h", "private/x.h") is found beside it before the include path is searched, so it
# reaches headers that the libraries' header folders keep from that file.
# Usage: check_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: no list of tracked files to check"
  exit 77
fi
bad=0
while IFS=: read -r file line header; do
  if [[ $header == .* || ! -f $header ]]; then
    echo "$file:$line: \"$header\" is not a path from the top of the tree"
    bad=$((bad + 1))
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' | xargs -0 grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  sed -E 's/^([^:]*):([0-9]+):[^"]*"([^"]*)".*/\1:\2:\3/')
if [ "$bad" -gt 0 ]; then
  echo "$bad include(s) by a path from the including file"
  exit 1
fi
