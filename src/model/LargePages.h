#pragma once

// Puts the program's heap on large (2 MB) memory pages.
//
// Opening an account of 100,000 operations builds some 80 MB of records and
// texts in fresh memory, which the kernel hands out one 4 KB page at a time,
// each on a fault of its own; where a fault is dear (virtual machines) that
// was a third of the opening. On large pages there are 512 times fewer.
//
// glibc's allocator takes this choice only from its environment when the
// program starts (GLIBC_TUNABLES, glibc.malloc.hugetlb), so the first thing
// main() does is to call this: when the variable doesn't say it yet, it is
// added and the program starts itself over, once, with the same arguments.
// Nothing is done when the variable already names the choice (whatever its
// value: "glibc.malloc.hugetlb=0" keeps small pages), when the kernel never
// gives large pages, under the sanitizers or valgrind (their own allocators),
// or when starting over fails (the program then goes on as it is).
void useLargeMemoryPages(char **argv);

// Whether large pages can be had here: the kernel gives them when asked, and
// glibc's own allocator is in use (no sanitizer, no valgrind).
bool largeMemoryPagesAvailable();

// True when this run asked glibc for large pages (what benches print).
bool largeMemoryPagesAsked();
