# One version number for the main build, the resource script and the Windows unit build.
set(TULVEX_VERSION 2.1.0)
