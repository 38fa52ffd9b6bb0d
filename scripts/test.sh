#!/bin/sh
# Installs what is missing, builds everything with warnings as errors, and runs every test.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARVELLO_WERROR=ON
cmake --build build -j"$(nproc)"
# Every test runs once: a test that fails is a fault to mend, never one to run again.
cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
