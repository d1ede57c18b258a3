#include "page_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace morvo {

PageMemory page_memory(std::size_t bytes)
{
    constexpr std::size_t huge_page = std::size_t{2} << 20;
    if (bytes == 0 || bytes > SIZE_MAX - huge_page)
        return nullptr;
    const std::size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
    PageMemory memory(static_cast<unsigned char*>(std::aligned_alloc(huge_page, rounded)));
#ifdef MADV_HUGEPAGE
    // Only a hint: where the system has no huge pages, the pages stay small.
    if (memory)
        ::madvise(memory.get(), rounded, MADV_HUGEPAGE);
#endif
    return memory;
}

}  // namespace morvo
