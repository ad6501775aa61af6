#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test: once as a normal build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, both with warnings as errors; then checks formatting and clang-tidy,
# fuzzes the records file and the picture decoder briefly and checks the Debian package (lintian,
# AppStream, desktop entry).
# Any failure, warning, finding or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIVANTA_GUI=ON -DBRIVANTA_TESTS=ON -DBRIVANTA_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

bash scripts/lint.sh build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRIVANTA_SANITIZE=ON -DBRIVANTA_GUI=ON -DBRIVANTA_TESTS=ON -DBRIVANTA_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# Short bounded fuzz runs of the records file and of the picture decoder (clang and libFuzzer);
# any crash fails.
bash scripts/fuzz.sh 20

# The Debian package as a distribution checks it: lintian, AppStream metadata, desktop entry.
bash scripts/package-check.sh
