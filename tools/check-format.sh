#!/usr/bin/env bash
# Fails when clang-format (the repository's .clang-format) would change a tracked C++ file.
# Every tracked file is checked, so a clean clone checks the same as a working tree.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (tools/install-deps.sh installs it)" >&2
  exit 2
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp' '*.h')
else
  mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.hpp' -o -name '*.h' | sort)
fi
# One file per call, in parallel: the names of those it would change come back.
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 1 \
  sh -c '[ ! -f "$1" ] || clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ | sort)
if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: clang-format disagrees with ${#bad[@]} file(s):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "format them with: clang-format -i <file>" >&2
  exit 1
fi
echo "check-format: ${#files[@]} C++ files formatted"
