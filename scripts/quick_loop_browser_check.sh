#!/usr/bin/env bash
# The quick loop starts no browser: runs the unit and gui tiers of an existing build with every
# browser the discovery could find replaced, in a private mount namespace, by a stand-in that
# logs its start and fails. Any line in that log fails the check. Needs root (or unshare -m).
#   scripts/quick_loop_browser_check.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log="$work/starts.log"
: >"$log"
cat >"$work/browser" <<STANDIN
#!/bin/sh
echo "\$0 \$*" >>"$log"
exit 1
STANDIN
chmod +x "$work/browser"

if ! unshare -m true 2>/dev/null; then
    echo "quick loop browser check skipped: no private mount namespace here (needs root)"
    exit 0
fi

export QT_QPA_PLATFORM=offscreen
unshare -m bash -s "$build" "$work/browser" "$(nproc)" <<'INSIDE'
set -euo pipefail
build=$1 stand_in=$2 jobs=$3
for name in microsoft-edge microsoft-edge-stable google-chrome google-chrome-stable chromium \
            chromium-browser chromium-headless-shell brave-browser; do
    for folder in /usr/bin /snap/bin; do
        [ -e "$folder/$name" ] && mount --bind "$stand_in" "$folder/$name"
    done
done
for program in /usr/lib/chromium/chromium /usr/lib/chromium/chromium-headless-shell; do
    [ -e "$program" ] && mount --bind "$stand_in" "$program"
done
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" -L 'unit|gui'
INSIDE

if [ -s "$log" ]; then
    echo "FAILED: the quick loop started a browser:"
    cut -c1-300 "$log"
    exit 1
fi
echo "quick loop browser check passed: no browser started"
