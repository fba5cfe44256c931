#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails, naming each one, when a tracked source file does not carry the project's licence line
# at its top (the first line, or the second after a shebang).
# Usage: check_headers.sh SOURCE_DIR
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: no list of tracked files to check"
  exit 77
fi
tag='SPDX-License-Identifier: GPL-2.0-or-later'
is_source() {
  case "$1" in
    *.cpp | *.h | *.hpp | *.cc | *.c | *.cmake | */CMakeLists.txt | CMakeLists.txt) return 0 ;;
    *.sh | *.py | *.js | *.mjs | *.cjs | *.ts | *.html | *.css) return 0 ;;
  esac
  [ "$(head -c 2 "$1")" = '#!' ]
}
missing=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  is_source "$file" || continue
  if ! head -n 2 "$file" | grep -qF "$tag"; then
    echo "$file: no '$tag' line at the top"
    missing=$((missing + 1))
  fi
done < <(git ls-files -z)
if [ "$missing" -gt 0 ]; then
  echo "$missing source file(s) without the licence line"
  exit 1
fi
