#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Style and static checks CI runs: every C++ file as clang-format writes it, no include that
# crosses the layers, and no clang-tidy finding (bugprone, performance; see .clang-tidy) in the
# project's own sources.
#   bash scripts/lint.sh BUILD_DIR      (a configured build folder with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

echo "== clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== layers"
# engine/ and records/ are plain C++, and each folder reaches only the layers below it.
capas_mal=0
if git grep -n '#include <Q' -- engine records; then capas_mal=1; fi
por_debajo() { # FOLDER FOLDER_IT_MUST_NOT_INCLUDE...
  local carpeta=$1 h
  shift
  for h in $(git ls-files "${@/%//*.h}" | xargs -rn1 basename); do
    if git grep -n "#include \"$h\"" -- "$carpeta"; then capas_mal=1; fi
  done
}
por_debajo engine records platform photos photowin ui app
por_debajo records engine platform photos photowin ui app
por_debajo platform engine records photos photowin ui app
por_debajo photos engine records platform photowin ui app
por_debajo library photowin ui app
por_debajo photowin ui app
por_debajo ui photowin app
[ "$capas_mal" = 0 ] || { echo "lint: an include crosses the layers above" >&2; exit 1; }

echo "== clang-tidy"
[ -f "$build/compile_commands.json" ] || { echo "lint: no $build/compile_commands.json" >&2; exit 1; }
# Only the project's own translation units; generated moc and resource files are Qt's.
raiz=$(pwd -P)
run-clang-tidy -p "$build" -quiet -j"$(nproc)" \
  "^$raiz/(app|art|engine|library|photos|photowin|platform|records|tests|ui)/.*\\.cpp\$" >"$build/clang-tidy.log" 2>&1 || true
if grep -E '(warning|error):' "$build/clang-tidy.log"; then
  echo "lint: clang-tidy findings above" >&2
  exit 1
fi
echo "clang-tidy: no findings"
