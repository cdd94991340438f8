#!/usr/bin/env bash
# The Windows side, checked from Linux:
#   1. the Win32 units and the executable's resource script, cross compiled with MinGW-w64 and
#      tested under Wine in a fresh Wine prefix;
#   2. the installer script: an installer made by CPack with a stand-in payload, installed and
#      uninstalled silently under Wine as an ordinary user would (per user, no HKLM, shortcuts);
#   3. every source file compiled (syntax and types only) for Windows against the Qt headers, so
#      the code behind Windows-only branches cannot rot unseen.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/win32
rm -rf "$build/wine-prefix"
cmake -S tests/win32 -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --verbose

echo "== installer"
rm -f "$build"/tulvex-*-setup.exe
(cd "$build" && cpack -G NSIS)
installer=$(ls "$PWD/$build"/tulvex-*-setup.exe)
(
    # A home and prefix of its own: Wine links the prefix's Desktop to $HOME.
    home=$(mktemp -d /tmp/tvx-wine.XXXXXX)
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$home"' EXIT
    export HOME=$home WINEPREFIX=$home/prefix WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
    user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
    app_dir="$user_dir/AppData/Local/Programs/Tulvex"
    menu_dir="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tulvex"
    key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tulvex'
    fail() { echo "installer check FAILED: $*" >&2; exit 1; }

    wine "$installer" /S
    wineserver -w
    for file in "$app_dir/tulvex.exe" "$app_dir/favicon.ico" "$app_dir/my_custom_form_template.html" \
                "$app_dir/letters/income/letter.json" "$app_dir/letters/caste/template.html" \
                "$app_dir/Uninstall.exe" "$menu_dir/Tulvex.lnk" "$menu_dir/Uninstall Tulvex.lnk" "$home/Tulvex.lnk"; do
        [ -f "$file" ] || fail "missing after install: ${file#"$home"/}"
    done
    wine reg query "$key" /v UninstallString | grep -q 'Programs\\Tulvex\\Uninstall.exe' ||
        fail "no uninstall entry for the user"
    ! wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tulvex' >/dev/null 2>&1 ||
        fail "the installer wrote to HKEY_LOCAL_MACHINE"

    wine "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Tulvex\\Uninstall.exe" /S
    wineserver -w
    [ ! -e "$app_dir" ] && [ ! -e "$menu_dir" ] && [ ! -e "$home/Tulvex.lnk" ] || fail "files left after uninstall"
    ! wine reg query "$key" >/dev/null 2>&1 || fail "uninstall entry left behind"
    echo "installer check passed"
)

# Qt and the header-only libraries from the Linux packages; the Linux-only include folder itself
# must stay out of sight of the Windows compiler, so the few headers needed are linked in.
qt=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
extra="$build/include"
mkdir -p "$extra"
ln -sfn /usr/include/nlohmann "$extra/nlohmann"
ln -sfn /usr/include/kainjow "$extra/kainjow"
for header in jpeglib.h jerror.h jmorecfg.h turbojpeg.h; do ln -sf "/usr/include/$header" "$extra/$header"; done
ln -sf "$(dirname "$(find /usr/include -name jconfig.h -path '*linux-gnu*' | head -n 1)")/jconfig.h" "$extra/jconfig.h"

# Warnings, definitions and generated headers come from the Linux build tree's configuration; the
# headers of Qt and the other libraries are system headers, as in the Linux builds.
flags=${1:-build/test}/windows_syntax.rsp
[ -f "$flags" ] || cmake -S . -B "${1:-build/test}" -G Ninja >/dev/null
flags=$(realpath "$flags")

export qt extra flags
echo "== compiling every source file for Windows (syntax and types)"
find src -name '*.cpp' -not -path 'src/platform/win32/*' -print0 | sort -z |
    xargs -0 -n 1 -P "$(nproc)" sh -c '
        x86_64-w64-mingw32-g++ -std=c++20 -fsyntax-only -Werror -Wno-attributes @"$flags" \
            -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" -isystem "$qt/QtWidgets" \
            -isystem "$qt/QtConcurrent" -isystem "$extra" -Isrc "$0" || { echo "failed: $0" >&2; exit 255; }'
echo "windows check passed"
