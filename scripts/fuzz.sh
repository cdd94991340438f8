#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds (default
# 60) on a copy of its seed corpus in fuzz/corpus/. Exits non-zero when a target finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

bash scripts/deps.sh --test
export QT_QPA_PLATFORM=offscreen
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTULVEX_FUZZ=ON -DTULVEX_BUILD_TESTS=OFF
targets="fuzz_stores fuzz_dates fuzz_text fuzz_template fuzz_devices fuzz_images"
cmake --build build/fuzz --parallel "$(nproc)" --target $targets

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in $targets; do
    corpus="$work/$target"
    mkdir -p "$corpus"
    cp -r "fuzz/corpus/$target/." "$corpus/" 2>/dev/null || true
    echo "== $target for ${seconds}s"
    (cd "$work" && "$OLDPWD/build/fuzz/bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -timeout=20 -print_final_stats=1 "$corpus" 2>&1 | tail -n 12)
    # libFuzzer leaves crash-* files in the working folder when it finds something.
    if ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* >/dev/null 2>&1; then
        echo "$target found a failing input"
        exit 1
    fi
done
echo "all fuzz targets ran ${seconds}s without a finding"
