#!/bin/sh
# Installs what is missing, builds, and starts Quarvello on its embedded database.
# Extra arguments go to the program (for example --data-dir DIR).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target quarvello
exec ./build/quarvello "$@"
