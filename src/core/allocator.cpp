/*
 * On glibc, and unless TAVRENIX_MALLOC_DEFAULT is 1, raises malloc's mmap threshold to 4 MB and
 * its trim threshold to 64 MB.
 */
#include "core/allocator.h"

#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Allocator {

void settle()
{
#if defined(__GLIBC__)
    if (qEnvironmentVariableIntValue("TAVRENIX_MALLOC_DEFAULT") == 1)
        return;
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace Allocator
