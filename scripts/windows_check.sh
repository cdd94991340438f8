#!/usr/bin/env bash
# The Windows side, checked from Linux:
#   1. the Win32 units and the executable's resource script, cross compiled with MinGW-w64 and
#      tested under Wine in a fresh Wine prefix;
#   2. every source file compiled (syntax and types only) for Windows against the Qt headers, so
#      the code behind Windows-only branches cannot rot unseen.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/win32
rm -rf "$build/wine-prefix"
cmake -S tests/win32 -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --verbose

# Qt and the header-only libraries from the Linux packages; the Linux-only include folder itself
# must stay out of sight of the Windows compiler, so the few headers needed are linked in.
qt=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
extra="$build/include"
mkdir -p "$extra"
ln -sfn /usr/include/nlohmann "$extra/nlohmann"
ln -sfn /usr/include/kainjow "$extra/kainjow"
for header in jpeglib.h jerror.h jmorecfg.h; do ln -sf "/usr/include/$header" "$extra/$header"; done
ln -sf "$(dirname "$(find /usr/include -name jconfig.h -path '*linux-gnu*' | head -n 1)")/jconfig.h" "$extra/jconfig.h"

export qt extra
echo "== compiling every source file for Windows (syntax and types)"
find src -name '*.cpp' -not -path 'src/platform/win32/*' -print0 | sort -z |
    xargs -0 -n 1 -P "$(nproc)" sh -c '
        x86_64-w64-mingw32-g++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -Wno-attributes \
            -DUNICODE -D_UNICODE -DQT_NO_CONTEXTLESS_CONNECT -DQT_NO_CAST_FROM_ASCII \
            -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" -I"$qt/QtConcurrent" \
            -Isrc -I"$extra" "$0" || { echo "failed: $0" >&2; exit 255; }'
echo "windows check passed"
