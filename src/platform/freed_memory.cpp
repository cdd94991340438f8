#include "platform/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tulvex::platform {

bool keep_freed_memory_for_reuse()
{
#if defined(__GLIBC__)
    // Blocks up to this size come from the heap (the library's ceiling for the setting); a
    // capture's pictures are 3 to 4 MB each. Free heap is given back only above the second
    // figure, or when the program goes idle. One arena: with one per thread (even two), each
    // keeps freed blocks of its own that the others cannot reuse, and the peak grows with every
    // letter (on a 2400 x 3150 capture, 230 MB after one and 509 after seven with four
    // encoders). The encoders allocate little while they work, so they seldom wait on it.
    return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 &&
           mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024) == 1 && mallopt(M_ARENA_MAX, 1) == 1;
#else
    return false;
#endif
}

void return_freed_memory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace tulvex::platform
