#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace morvo {

struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
};

using PageMemory = std::unique_ptr<unsigned char[], FreeMemory>;

// Uninitialised memory for a large buffer that is written through once,
// on huge pages where the system gives them: each fresh page of memory
// costs a fault, and a picture of a sheet at 300 dpi takes thousands of
// small ones. Null when there is not enough memory. Released with free().
PageMemory page_memory(std::size_t bytes);

}  // namespace morvo
