#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Two runs of the whole show in separate processes must log the same scenes and sounds.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  "$tool" --scenes "$work/scenes$run.tsv" --sound "$work/sound$run.tsv"
done
cmp "$work/scenes1.tsv" "$work/scenes2.tsv"
cmp "$work/sound1.tsv" "$work/sound2.tsv"
# The logs must describe a whole show: a header, the twelve scenes that return, and the end
# inside the closing scene.
test "$(wc -l < "$work/scenes1.tsv")" -eq 14
tail -n 1 "$work/scenes1.tsv" | grep -q -P '^end\tendShow\t'
echo "identical: $(wc -l < "$work/sound1.tsv") sound lines, 14 scene lines"
