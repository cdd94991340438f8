#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds (default
# 60) as CTest tests (label fuzz) from its seed corpus in fuzz/corpus/. Exits non-zero when a
# target finds a crash, leak or time-out; the input is left in build/fuzz/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

bash scripts/deps.sh --test
export QT_QPA_PLATFORM=offscreen
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTULVEX_FUZZ=ON -DTULVEX_BUILD_TESTS=OFF -DTULVEX_WERROR=ON -DTULVEX_FUZZ_SECONDS="$seconds"
targets="fuzz_stores fuzz_dates fuzz_text fuzz_template fuzz_devices fuzz_images fuzz_devtools"
cmake --build build/fuzz --parallel "$(nproc)" --target $targets
# One target at a time: each is meant to have the machine to itself for its time.
ctest --test-dir build/fuzz -L fuzz --output-on-failure
echo "all fuzz targets ran ${seconds}s without a finding"
