#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and starts it. It runs in the build folder, which holds its Graphics folder,
# and keeps its records table ("datos.dat") there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIVANTA_GUI=ON >/dev/null
cmake --build build -j"$(nproc)" --target brivanta-memory
cd build
exec ./brivanta-memory
