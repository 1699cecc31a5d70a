#!/usr/bin/env bash
# One name one file: no two of the project's sources share a file name, whatever their
# rooms, so that a reader (and a tool that reads includes by name) always knows which is
# meant. Usage: check_names.sh PROJECT_ROOT
set -euo pipefail
cd "$1"
twice=$(git ls-files '*.cpp' '*.h' | xargs -n1 basename | sort | uniq -d)
if [ -n "$twice" ]; then
  for name in $twice; do
    echo "two sources named $name:" $(git ls-files "*/$name" "$name") >&2
  done
  exit 1
fi
