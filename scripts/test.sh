#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs every test headless:
#   1. the normal build, warnings as errors, all tests, its Debian package installed, run and
#      removed among them (label package); then its unit and gui tiers again with every browser
#      replaced by a stand-in that must never start, and with the clock at three other dates;
#   2. an AddressSanitizer + UndefinedBehaviorSanitizer build, all tests;
#   3. a ThreadSanitizer build, every test that starts threads (labels unit, gui, browser);
#   4. the Windows side: the Win32 units cross compiled and run under Wine, every source compiled
#      for Windows, and, where scripts/windows_qt.sh's cross-built Qt is cached, the whole program
#      built for Windows and run under Wine (otherwise one line says it was skipped);
#   5. every libFuzzer target for FUZZ_SECONDS (default 60) seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --test
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== formatting"
bash scripts/format_check.sh

build_and_test() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$jobs"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

echo "== normal build"
build_and_test build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTULVEX_WERROR=ON -DTULVEX_PACKAGE_TEST=ON

echo "== the quick loop starts no browser"
bash scripts/quick_loop_browser_check.sh build/test

echo "== the unit and gui tiers on other days"
bash scripts/calendar_check.sh build/test

echo "== address and undefined-behaviour sanitizer build"
(
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build_and_test build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTULVEX_SANITIZE=ON -DTULVEX_WERROR=ON
)

echo "== thread sanitizer build"
(
    export TSAN_OPTIONS="halt_on_error=1:die_after_fork=0:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
    cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTULVEX_TSAN=ON -DTULVEX_WERROR=ON
    cmake --build build/tsan --parallel "$jobs"
    ctest --test-dir build/tsan --output-on-failure --parallel "$jobs" -L 'unit|gui|browser'
)

echo "== windows check"
bash scripts/windows_check.sh
bash scripts/windows_program_check.sh

echo "== fuzzing"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
