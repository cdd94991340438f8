#!/usr/bin/env bash
# The whole program for Windows: built with MinGW-w64 against the Qt that scripts/windows_qt.sh
# cross-built, laid out as installed, and run under Wine in a fresh prefix on a virtual display:
#   1. the first start shows the main window (screenshot saved) and writes settings.json with
#      Windows paths, byte for byte;
#   2. a declaration is made end to end through a stand-in browser registered under App Paths;
#   3. with the core library gone, the launcher shows its error box, logs and exits 1;
#   4. the NSIS installer with the real program installs silently for the user, its shortcut
#      starts the program, and the uninstaller leaves only the working folder.
# Without the cached Qt it says so in one line and does nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=$(bash scripts/windows_qt.sh --print-prefix)
if [ ! -f "$prefix/.complete" ]; then
    echo "SKIPPED the whole-program Windows check: no cross-built Qt at $prefix;" \
        "make it once with 'bash scripts/windows_qt.sh' (about 45 minutes on 2 cores)"
    exit 0
fi
started=$(date +%s)
export TULVEX_WINDOWS_PREFIX=$prefix
build=$PWD/build/win64
app=$build/install

echo "== building the program for Windows"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-program.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTULVEX_BUILD_TESTS=OFF -DTULVEX_WERROR=ON
cmake --build "$build"
rm -rf "$app"
cmake --install "$build" --prefix "$app" --strip
# The browser stand-in, from the Win32 units' project.
cmake -S tests/win32 -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build build/win32 --target browser_stand_in open_shortcut

# Every library a file of the program imports is beside it or part of Windows.
system_dlls='^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|comdlg32|imm32|winmm|ws2_32|version|uxtheme|dwmapi|setupapi|shcore|shlwapi|netapi32|userenv|wtsapi32|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|opengl32|msvcrt|mpr|authz|winspool\.drv|comctl32|rpcrt4|crypt32|bcrypt|ntdll|api-ms-win-.*)\.dll$'
while IFS= read -r -d '' file; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        lower=$(echo "$dll" | tr '[:upper:]' '[:lower:]')
        [[ $lower =~ $system_dlls ]] || [ -f "$app/$dll" ] ||
            { echo "FAILED: ${file#"$app"/} needs $dll, which is not installed beside it" >&2; exit 1; }
    done
done < <(find "$app" \( -name '*.exe' -o -name '*.dll' \) -print0)

work=$(mktemp -d /tmp/tvx-winprog.XXXXXX)
xvfb_pid=""
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "windows program check FAILED: $*" >&2
    exit 1
}
. scripts/lib/wait.sh

export HOME=$work/home WINEPREFIX=$work/home/prefix WINEDEBUG=-all
# The Windows user Wine makes is named after USER: a Devanagari name with a space, as on many
# centres' PCs, so every path the program makes under the profile has one. A UTF-8 locale, so
# Wine hands the Hindi arguments below to the program as they are.
export USER="सीता देवी" LOGNAME="सीता देवी" LANG=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
mkdir -p "$HOME/Desktop"
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 5>&-
wait_until 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
wineboot -i >/dev/null 2>&1
wineserver -w
# A crash ends the program at once, its backtrace on stderr, instead of a crash dialog waiting on
# the virtual display until the check is killed.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

user=$USER
profile="$WINEPREFIX/drive_c/users/$user"
[ -d "$profile" ] || fail "Wine made no profile for the user $user: $(ls "$WINEPREFIX/drive_c/users")"
certs="$profile/Desktop/certificates"
stand_in="$WINEPREFIX/drive_c/browser"
mkdir -p "$stand_in"
cp build/win32/browser_stand_in.exe "$stand_in/"
/usr/bin/python3 - "$stand_in/page.png" <<'PY'
import sys
from PIL import Image, ImageDraw
page = Image.new("RGB", (800, 1050), "white")
draw = ImageDraw.Draw(page)
draw.rectangle((60, 50, 740, 80), fill="black")
for row in range(12):
    draw.rectangle((60, 140 + row * 40, 700 - (row % 3) * 60, 152 + row * 40), fill=(40, 40, 40))
draw.rectangle((520, 800, 740, 812), fill="black")
page.save(sys.argv[1])
PY
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\chrome.exe' /ve \
    /d 'C:\browser\browser_stand_in.exe' /f >/dev/null 2>&1

# The first visible window whose title matches $1, waited for up to a minute; empty when none came.
window_named() {
    local found=""
    for _ in $(seq 1 300); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && break
        sleep 0.2
    done
    echo "$found"
}
main_title='^Tulvex v2\.1$'

echo "== first start"
(cd "$app" && exec wine tulvex.exe >"$work/first.log" 2>&1) &
program=$!
wait_until 120 test -s "$certs/settings.json" || fail "no settings.json after start: $(cat "$work/first.log")"
window=$(window_named "$main_title")
[ -n "$window" ] || fail "main window not shown: $(cat "$work/first.log")"
sleep 2  # the first paint
# The first-run settings window is in front of the main window, as on a first start anywhere.
eval "$(xdotool getwindowgeometry --shell "$window")"
/usr/bin/python3 -c '
import sys
from PIL import ImageGrab
x, y, w, h = map(int, sys.argv[2:6])
ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=sys.argv[1]).save(sys.argv[6])
' "$DISPLAY" "$X" "$Y" "$WIDTH" "$HEIGHT" "$build/windows-main-window.png"
echo "screenshot: $build/windows-main-window.png"

home_json="C:\\\\users\\\\$user\\\\Desktop\\\\certificates"
# As the program writes it: two-space indents, no newline after the closing brace.
printf '%s' "$(cat <<JSON
{
  "output_dir": "$home_json",
  "last_selected_dir": "$home_json",
  "signature_dir": "$home_json\\\\sign",
  "scanner_exe": "C:\\\\Program Files\\\\NAPS2\\\\NAPS2.Console.exe",
  "scanner_profile": "Brother DCP-B7640DW",
  "scanner_driver": "wia",
  "scanner_device": "",
  "scanner_dpi": "300",
  "scanner_bitdepth": "gray",
  "save_to_default": true,
  "embed_signature": true,
  "auto_copy_residence": true,
  "keep_browser_ready": true,
  "live_letter": true,
  "date_format": "%d-%m-%Y",
  "max_output_kb": 95,
  "first_setup_complete": false,
  "last_values": {}
}
JSON
)" >"$work/expected.json"
cmp "$work/expected.json" "$certs/settings.json" ||
    fail "settings.json differs from what Windows must get: $(diff "$work/expected.json" "$certs/settings.json")"
[ -d "$certs/sign" ] || fail "no signature folder"
# Closed as Windows closes a program politely: WM_CLOSE to its windows.
wine taskkill /im tulvex.exe >/dev/null 2>&1 || true
wait_until 60 bash -c "! kill -0 $program 2>/dev/null" || fail "the program did not end when asked to close"
wait "$program" || fail "the program ended with status $?"
wineserver -w

echo "== a declaration through the stand-in browser"
# The job file, the signature and the output folder all in folders with Hindi names and spaces.
jobs_dir="$WINEPREFIX/drive_c/ग्राहक सूची"
signs_dir="$WINEPREFIX/drive_c/हस्ताक्षर फ़ाइलें"
out_dir="$WINEPREFIX/drive_c/घोषणा पत्र/दिसंबर 2026"
mkdir -p "$jobs_dir" "$signs_dir"
/usr/bin/python3 - "$signs_dir/सीता देवी.png" <<'PY'
import sys
from PIL import Image, ImageDraw
sign = Image.new("RGB", (600, 200), "white")
ImageDraw.Draw(sign).line((40, 150, 200, 60, 360, 140, 560, 50), fill=(20, 20, 90), width=9)
sign.save(sys.argv[1])
PY
cat >"$jobs_dir/आज के आवेदन.json" <<'JSON'
{"name": "सीता देवी", "father_or_husband_name": "राम प्रसाद", "age": "42", "occupation": "गृहिणी",
 "residence": "लखनऊ", "place": "लखनऊ", "date": "14-12-2026",
 "signature": "C:\\हस्ताक्षर फ़ाइलें\\सीता देवी.png"}
JSON
(cd "$app" && wine tulvex.exe --generate 'C:\ग्राहक सूची\आज के आवेदन.json' \
    --output-dir 'C:\घोषणा पत्र\दिसंबर 2026' >"$work/generate.log" 2>&1) ||
    fail "generation failed: $(cat "$work/generate.log")"
jpeg=$(ls "$out_dir"/*.jpeg 2>/dev/null | head -n 1 || true)
[ -n "$jpeg" ] || fail "no declaration in the Hindi output folder: $(cat "$work/generate.log"; ls -R "$WINEPREFIX/drive_c" | head -40)"
size=$(stat -c %s "$jpeg")
echo "made $(basename "$jpeg"), $size bytes; the browser was started as: $(sort "$stand_in/calls.log" | uniq -c | tr -s ' \n' ' ')"
[ "$size" -le 97280 ] || fail "declaration is $size bytes"
[ "$(head -c 3 "$jpeg" | od -An -tx1 | tr -d ' ')" = ffd8ff ] || fail "declaration is not a JPEG"
grep -q "$(basename "$jpeg")" "$certs/history.json" || fail "history has no record of it"
grep -q "घोषणा पत्र" "$certs/history.json" || fail "history does not name the Hindi output folder"
! grep -q shown "$stand_in/calls.log" || fail "a browser was started with its window shown"

echo "== the launcher without its core library"
mv "$app/tulvex_core.dll" "$app/tulvex_core.dll.away"
(cd "$app" && exec wine tulvex.exe >"$work/launcher.log" 2>&1) &
program=$!
box=$(window_named '\(Application Error\)$')
[ -n "$box" ] || fail "no error box"
xdotool key --window "$box" Return
status=0
wait "$program" || status=$?
mv "$app/tulvex_core.dll.away" "$app/tulvex_core.dll"
[ "$status" = 1 ] || fail "the launcher exited with $status, not 1"
grep -q 'LibraryLoadError' "$app/crash_launcher.log" || fail "no crash_launcher.log entry"
rm -f "$app/crash_launcher.log"
wineserver -w

echo "== the installer"
rm -f "$build"/tulvex-*-setup.exe
(cd "$build" && cpack -G NSIS >/dev/null)
installer=$(ls "$build"/tulvex-*-setup.exe)
installed="$profile/AppData/Local/Programs/Tulvex"
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tulvex"
wine "$installer" /S
wineserver -w
for file in tulvex.exe tulvex_core.dll Qt6Core.dll platforms/qwindows.dll my_custom_form_template.html \
            letters/income/letter.json letters/caste/template.html Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "missing after install: $file"
done
[ -f "$menu/Tulvex.lnk" ] || fail "no Start menu shortcut"
# The shortcut opened the way Explorer does, through its item list. (Wine's `start` resolves a
# shortcut by the ANSI copy of its path, which has lost the Devanagari user name.)
win_installed="C:\\users\\$user\\AppData\\Local\\Programs\\Tulvex"
opened=$(wine build/win32/open_shortcut.exe \
    "C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Tulvex\\Tulvex.lnk" | tr -d '\r') ||
    fail "the shortcut could not be opened: $opened"
[ "$opened" = "$(printf 'target %s\\tulvex.exe\nfolder %s' "$win_installed" "$win_installed")" ] ||
    fail "the shortcut points elsewhere: $opened"
window=$(window_named "$main_title")
[ -n "$window" ] || fail "the installed shortcut did not start the program"
wine taskkill /im tulvex.exe >/dev/null 2>&1 || true
wineserver -w
wine "C:\\users\\$user\\AppData\\Local\\Programs\\Tulvex\\Uninstall.exe" /S
wineserver -w
[ ! -e "$installed" ] && [ ! -e "$menu" ] || fail "files left after uninstall: $(find "$installed" "$menu" 2>/dev/null)"
[ -f "$certs/settings.json" ] && [ -f "$certs/history.json" ] || fail "the uninstaller removed the working folder"
echo "windows program check passed in $(($(date +%s) - started)) s"
