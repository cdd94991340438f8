# The warnings of GCC and clang, one list for the main build, the Windows unit build and the
# Windows compile of scripts/windows_check.sh (through build/*/windows_syntax.rsp).
set(TULVEX_WARNINGS -Wall -Wextra -Wpedantic -pedantic-errors -Wcast-qual -Wcast-align -Woverloaded-virtual
    -Wold-style-cast -Wnon-virtual-dtor -Wshadow)
