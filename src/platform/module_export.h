#pragma once

// Marks what the application module (tulvex_core) shows to the launcher that loads it.
#if defined(_WIN32)
#if defined(TULVEX_CORE_BUILD)
#define TULVEX_CORE_EXPORT __declspec(dllexport)
#else
#define TULVEX_CORE_EXPORT __declspec(dllimport)
#endif
#else
#define TULVEX_CORE_EXPORT __attribute__((visibility("default")))
#endif
