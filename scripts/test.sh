#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test, checks the code and the Debian package (run as root, as CI does):
#  1. the source and binary packages built in a clean bookworm chroot from the declared
#     Build-Depends alone, with warnings as errors, every test run in the build (dh_auto_test,
#     offscreen); lintian, blhc and autopkgtest on the result (scripts/package-check.sh);
#  2. an AddressSanitizer and UndefinedBehaviorSanitizer build, warnings as errors, and every
#     test through ctest again, on the host with its virtual display for the X11 cases;
#  3. formatting and clang-tidy over every C++ file, from that build's compile commands;
#  4. the records file and the picture decoder fuzzed briefly.
# Any failure, warning, finding or sanitizer report fails the run. Each stage's wall and CPU time
# goes to build-times.log (see the README for the measured times).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
tiempos=$PWD/build-times.log
: >"$tiempos"
# etapa NAME COMMAND...: runs a stage and logs its wall time and the CPU time of all it started.
etapa() {
  local nombre=$1
  shift
  local TIMEFORMAT="time: $nombre: wall %0R s, CPU %0U s user + %0S s system"
  { time "$@" 2>&3; } 3>&2 2>>"$tiempos"
  tail -n1 "$tiempos"
}
inicio_total=$(date +%s)

etapa deps bash scripts/deps.sh

# Warnings are errors in the package build too: dpkg-buildflags appends this to Debian's flags.
etapa package env DEB_CXXFLAGS_APPEND=-Werror bash scripts/package-check.sh build-chroot

asan() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRIVANTA_SANITIZE=ON -DBRIVANTA_GUI=ON -DBRIVANTA_TESTS=ON -DBRIVANTA_WERROR=ON >/dev/null
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
}
etapa asan asan

# The sanitizer build's compile commands and generated headers serve clang-tidy as well.
etapa lint bash scripts/lint.sh build-asan

# Short bounded fuzz runs of the records file and of the picture decoder (clang and libFuzzer);
# any crash fails.
etapa fuzz bash scripts/fuzz.sh 20

echo "time: total: wall $(($(date +%s) - inicio_total)) s" | tee -a "$tiempos"
cat "$tiempos"
