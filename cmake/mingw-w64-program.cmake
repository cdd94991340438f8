# The whole program for 64-bit Windows: the MinGW-w64 toolchain, with the Qt and libraries that
# scripts/windows_qt.sh cross-built as a second root (its prefix in TULVEX_WINDOWS_PREFIX, read
# from the environment so that CMake's own test projects see it too).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
if(NOT DEFINED ENV{TULVEX_WINDOWS_PREFIX})
    message(FATAL_ERROR "Set TULVEX_WINDOWS_PREFIX to the prefix scripts/windows_qt.sh printed")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH $ENV{TULVEX_WINDOWS_PREFIX})
list(APPEND CMAKE_PREFIX_PATH /)
# Qt's code generators run here: the host's tools of the same Qt version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
