#!/usr/bin/env bash
# The inner loop: builds the normal build and runs the unit and gui tiers only (no package,
# sanitizer, Windows or fuzz runs). Extra arguments go to ctest, e.g. -R test_store.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
[ -f build/test/build.ninja ] || cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test --parallel "$(nproc)"
ctest --test-dir build/test --output-on-failure --parallel "$(nproc)" -L 'unit|gui' "$@"
