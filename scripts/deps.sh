#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running need, when any is missing;
# with --test also those the test command needs (sanitizers, fuzzing, the Windows check under
# Wine, the package check under a virtual display).
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build
    qt6-base-dev
    nlohmann-json3-dev libkainjow-mustache-dev
    libjpeg62-turbo-dev libturbojpeg0-dev
    chromium-headless-shell chromium
    fonts-noto-core fonts-liberation2 fonts-noto-color-emoji
)
if [ "${1:-}" = "--test" ]; then
    PACKAGES+=(
        libbenchmark-dev
        python3-pil python3-numpy python3-scipy
        clang libclang-rt-14-dev clang-format
        g++-mingw-w64-x86-64-posix wine wine64 nsis
        dpkg-dev file desktop-file-utils xvfb xdotool ccache
        tesseract-ocr tesseract-ocr-hin faketime imagemagick poppler-utils
    )
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
