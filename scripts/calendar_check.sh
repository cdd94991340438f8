#!/usr/bin/env bash
# Green on any day: runs the unit and gui tiers of an existing build with the clock (through
# libfaketime) at the last moment of a year, on a leap day and years ahead. A test that reads the
# real clock beside a fixed date fails here. The browser tier is left out: Chromium under
# libfaketime runs slower than its time-outs.
#   scripts/calendar_check.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
export QT_QPA_PLATFORM=offscreen
# Faked monotonic clocks stall Qt's timers and waits; only the calendar is moved.
export FAKETIME_DONT_FAKE_MONOTONIC=1
for moment in '2027-12-31 23:58:00' '2028-02-29 12:00:00' '2031-06-15 10:00:00'; do
    echo "== the clock at $moment"
    faketime "$moment" ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -L 'unit|gui'
done
