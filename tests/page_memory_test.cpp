// The memory morvo-net takes for large buffers: as much as asked, on
// huge-page boundaries, and refused rather than wrapped around when the
// size cannot be had.
#include "page_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

TEST(PageMemory, HoldsWhatIsAskedOnHugePageBoundaries)
{
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4095}, std::size_t{1} << 20,
                                    (std::size_t{2} << 20) + 1, std::size_t{5} << 20}) {
        const morvo::PageMemory memory = morvo::page_memory(bytes);
        ASSERT_TRUE(memory) << bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory.get()) % (std::size_t{2} << 20), 0u) << bytes;
        // Every byte asked for is there to be written (the sanitizers would
        // stop on one that is not).
        std::memset(memory.get(), 0x5a, bytes);
        EXPECT_EQ(memory[bytes - 1], 0x5a) << bytes;
    }
}

TEST(PageMemory, RefusesSizesItCannotHave)
{
    EXPECT_FALSE(morvo::page_memory(0));
    EXPECT_FALSE(morvo::page_memory(SIZE_MAX));
    EXPECT_FALSE(morvo::page_memory(SIZE_MAX - (std::size_t{1} << 20)));
}

}  // namespace
