#!/usr/bin/env bash
# Builds, once per machine, what the Windows program links against: Debian's own source of the
# Qt we build with on Linux (qt6-base) and of libjpeg-turbo, cross compiled with MinGW-w64 and
# the host tools of the same Qt version, plus the header-only libraries, into one prefix:
#   ${TULVEX_CACHE:-/var/cache/tulvex}/qt-<version>-mingw-<hash of this script and the toolchain>
# Prints that prefix on its last line. With --print-prefix it only prints it (the folder may not
# exist yet). An existing prefix is used as it is. Compiles go through ccache, whose cache lies
# beside the prefixes, so a build after a change to this script recompiles only what changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

qt_version=6.4.2
qt_source_version=6.4.2+dfsg-10
jpeg_source_version=1:2.1.5-2
hash=$(cat "$root/scripts/windows_qt.sh" "$root/cmake/mingw-w64-x86_64.cmake" | sha256sum | cut -c1-12)
prefix=${TULVEX_CACHE:-/var/cache/tulvex}/qt-$qt_version-mingw-$hash

if [ "${1:-}" = "--print-prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

bash "$root/scripts/deps.sh" --test
work=$(mktemp -d /tmp/tvx-winqt.XXXXXX)
trap 'rm -rf "$work"' EXIT
started=$(date +%s)
read -r cpu_before < <(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
export CCACHE_DIR=${TULVEX_CACHE:-/var/cache/tulvex}/ccache
# Qt compiles with precompiled headers, which ccache caches only with this sloppiness.
export CCACHE_MAXSIZE=2G CCACHE_BASEDIR=$work CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros
launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# A source list of our own, so the system's lists stay as they are.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
)
apt-get "${apt_options[@]}" update
(cd "$work" && apt-get "${apt_options[@]}" source --download-only \
    "qt6-base=$qt_source_version" "libjpeg-turbo=$jpeg_source_version")
(cd "$work" && dpkg-source --no-check -x qt6-base_*.dsc qtbase && dpkg-source --no-check -x libjpeg-turbo_*.dsc jpeg)

rm -rf "$prefix"
mkdir -p "$prefix"
toolchain=$root/cmake/mingw-w64-x86_64.cmake

echo "== libjpeg-turbo for Windows"
# Without the SIMD parts, which would need nasm; the decoder's results are the same.
cmake -S "$work/jpeg" -B "$work/jpeg-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DWITH_SIMD=OFF "${launcher[@]}" \
    -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF
cmake --build "$work/jpeg-build"
cmake --install "$work/jpeg-build"

echo "== Qt $qt_version for Windows"
# Only what the program uses. Debian's source lacks src/3rdparty/wintab, which tablet input
# needs; Qt 6.4.2's Windows platform plugin does not compile with OpenGL off, so it stays at
# its default (the system's opengl32). Images, fonts and shaping come from Qt's own copies.
# Modules and plugins the program never loads have no switch of their own (the OpenGL widgets,
# the minimal, offscreen and Direct2D platforms; Direct2D's feature stays on, as the Windows
# platform's DirectWrite font database needs it): their folders are left out of the source's lists.
sed -i '/add_subdirectory(openglwidgets)/d' "$work/qtbase/src/CMakeLists.txt"
sed -i '/add_subdirectory(minimal)/d; /add_subdirectory(offscreen)/d; /add_subdirectory(direct2d)/d' \
    "$work/qtbase/src/plugins/platforms/CMakeLists.txt"
cmake -S "$work/qtbase" -B "$work/qt-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_testlib=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_gif=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF
cmake --build "$work/qt-build"
cmake --install "$work/qt-build"

# The header-only libraries, with nlohmann's package files, so that nothing from the Linux
# include folder reaches a Windows compile.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -a /usr/include/nlohmann /usr/include/kainjow "$prefix/include/"
cp -a /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

# CPU time of this script and everything it waited for, in clock ticks.
read -r cpu_after < <(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
cpu=$(((cpu_after - cpu_before) / $(getconf CLK_TCK)))
echo "built in $(($(date +%s) - started)) s, $cpu CPU-seconds" >"$prefix/.complete"
echo "Windows libraries built in $(($(date +%s) - started)) s, $cpu CPU-seconds"
echo "$prefix"
