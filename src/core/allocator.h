#pragma once

// The C library's allocator as the program wants it, set once at start-up
// before anything is allocated in earnest.
namespace Allocator {

// By default glibc hands blocks over 128 KB to the kernel (mmap) and gives
// the top of its heap back once 128 KB of it are free. SQLite takes a page
// cache of about 200 KB for each statement that sorts or groups and frees it
// when the statement ends, so every such statement mapped fresh pages and
// faulted them in again: over half of the appointment book's day went to the
// kernel. Blocks up to a few megabytes now stay in the heap and the heap
// keeps up to 64 MB free for the next statement. TAVRENIX_MALLOC_DEFAULT=1
// in the environment leaves glibc's defaults, to measure the difference.
void settle();

} // namespace Allocator
