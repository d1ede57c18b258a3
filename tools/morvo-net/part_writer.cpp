/*
 * Writes parts one at a time in the background: take waits for the previous write before swapping
 * buffers, so writing_ never changes under a running write.
 */
#include "part_writer.h"

#include "interrupt_cleanup.h"

#include <string_view>
#include <system_error>
#include <utility>

namespace morvo {

PartWriter::~PartWriter()
{
    // Unlike get, wait does not rethrow a failed write, which must not leave a destructor.
    if (written_.valid())
        written_.wait();
}

void PartWriter::wait()
{
    if (written_.valid())
        written_.get();
}

void PartWriter::take(std::string& part)
{
    wait();
    std::swap(part, writing_);
    part.clear();
    const auto write = [this] {
        // Interrupts are for the main thread, which cleans up after them.
        const SignalsHeld held;
        output_.write_part(std::string_view(writing_));
    };
    try {
        written_ = std::async(std::launch::async, write);
    } catch (const std::system_error&) {
        write();
    }
}

}  // namespace morvo
