// morvo-net's blocks of a megabyte and more (the points read, the
// documents' parts and their buffers) come on huge pages where the system
// gives them: each small page of fresh memory costs a fault on its first
// use, and on some machines the faults take most of the time a figure
// takes.
// Every other block comes from malloc as before; all are freed by free().
#include "page_memory.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t large_block = std::size_t{1} << 20;

void* allocate(std::size_t size) noexcept
{
    if (size < large_block)
        return std::malloc(size == 0 ? 1 : size);
    return morvo::page_memory(size).release();
}

void* allocate_or_throw(std::size_t size)
{
    for (;;) {
        if (void* block = allocate(size))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate_or_throw(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate_or_throw(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
