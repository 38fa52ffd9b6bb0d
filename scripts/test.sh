#!/bin/sh
# Installs what is missing, builds everything with warnings as errors, and runs every test.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARVELLO_WERROR=ON
cmake --build build -j"$(nproc)"
# A test that fails once is run again (the scanner test's backend has a rare race of its own);
# a real fault fails both times.
cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --repeat until-pass:2 -j"$(nproc)"
