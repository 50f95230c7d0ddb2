#include "model/LargePages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr const char *kTunables = "GLIBC_TUNABLES";
constexpr const char *kHugePages = "glibc.malloc.hugetlb";

bool underOtherAllocator()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#endif
#endif
    // valgrind preloads its own allocator, and would not follow the new start.
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "vgpreload");
}

// "always" or "madvise": a large page is given when asked for.
bool kernelGivesLargePages()
{
    FILE *f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
    if (!f)
        return false;
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    return read && (std::strstr(line, "[always]") || std::strstr(line, "[madvise]"));
}

} // namespace

bool largeMemoryPagesAvailable()
{
    return !underOtherAllocator() && kernelGivesLargePages();
}

void useLargeMemoryPages(char **argv)
{
#ifndef __GLIBC__
    (void)argv;
#else
    const char *current = std::getenv(kTunables);
    if ((current && std::strstr(current, kHugePages)) || !largeMemoryPagesAvailable())
        return;
    const std::string before = current ? current : "";
    const std::string wanted = (before.empty() ? std::string() : before + ':') + kHugePages + "=1";
    if (::setenv(kTunables, wanted.c_str(), 1) != 0)
        return;
    // By its real path, so that the process keeps its name ("exe" otherwise).
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        ::execv(self, argv);
    }
    // Still here: go on as we are, with the environment as it was.
    if (current)
        ::setenv(kTunables, before.c_str(), 1);
    else
        ::unsetenv(kTunables);
#endif
}

bool largeMemoryPagesAsked()
{
    const char *current = std::getenv(kTunables);
    if (!current || !largeMemoryPagesAvailable())
        return false;
    const char *at = std::strstr(current, kHugePages);
    return at && at[std::strlen(kHugePages)] == '=' && at[std::strlen(kHugePages) + 1] != '0';
}
