/*
 * Opens a path or takes standard input, and serves its bytes to an ordinary input stream. The
 * first errno value met, at opening or in a later read, is kept in the buffer and stops all
 * further reading. A failed read leaves the buffer as an exception, which the stream turns into
 * its bad state, so the caller asks error() afterwards to tell a failure from the end of the text.
 */
#include "descriptor_input.h"

#include "standard_descriptors.h"

#include <algorithm>
#include <cerrno>
#include <ios>
#include <stdexcept>
#include <sys/types.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvo {
namespace {

// Thrown out of the stream buffer on a failed read: the stream takes it as
// its bad state and goes no further.
struct ReadFailed : std::runtime_error {
    ReadFailed() : std::runtime_error("read failed") {}
};

}  // namespace

DescriptorBuffer::DescriptorBuffer(const std::string& path)
{
    if (path == "-") {
        // Closed when the program started, standard input now stands on
        // /dev/null: there is nothing of the user's to read.
        if (was_closed_at_start(STDIN_FILENO))
            error_ = EBADF;
        else
            fd_ = STDIN_FILENO;
    } else {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0)
            error_ = errno;
        // Standard input is only borrowed: the destructor closes what was opened here and nothing
        // else.
        owns_fd_ = fd_ >= 0;
    }
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0) {
        // Opening a folder read-only succeeds, so it is refused here, before the first read.
        if (S_ISDIR(info.st_mode))
            error_ = EISDIR;
        else if (S_ISREG(info.st_mode) && info.st_size > 0)
            regular_size_ = static_cast<std::size_t>(info.st_size);
    }
    if (error_ == 0)
        block_.resize(64 * 1024);
}

DescriptorBuffer::~DescriptorBuffer()
{
    if (owns_fd_)
        ::close(fd_);
}

std::streamsize DescriptorBuffer::read_some(char* data, std::size_t size)
{
    // Once set, the error stays: errno is not overwritten by a later attempt.
    if (error_ != 0)
        return -1;
    for (;;) {
        const ssize_t got = ::read(fd_, data, size);
        if (got >= 0)
            return got;
        // A signal that comes before any byte was read is no failure, and the read is tried again.
        if (errno != EINTR) {
            error_ = errno;
            return -1;
        }
    }
}

DescriptorBuffer::int_type DescriptorBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const std::streamsize got = read_some(block_.data(), block_.size());
    if (got < 0)
        throw ReadFailed();
    if (got == 0)
        return traits_type::eof();
    setg(block_.data(), block_.data(), block_.data() + got);
    return traits_type::to_int_type(*gptr());
}

// Large reads go straight from the descriptor into the reader's block.
std::streamsize DescriptorBuffer::xsgetn(char* data, std::streamsize size)
{
    std::streamsize done = 0;
    while (done < size) {
        if (gptr() < egptr()) {
            const std::streamsize buffered = std::min<std::streamsize>(egptr() - gptr(), size - done);
            traits_type::copy(data + done, gptr(), static_cast<std::size_t>(buffered));
            // At most one block, 65536 bytes, is buffered, so the count fits an int.
            gbump(static_cast<int>(buffered));
            done += buffered;
            continue;
        }
        const std::streamsize got = read_some(data + done, static_cast<std::size_t>(size - done));
        if (got < 0)
            throw ReadFailed();
        // End of input: the count returned is then short of what was asked.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

DescriptorInput::DescriptorInput(const std::string& path) : std::istream(nullptr), buffer_(path)
{
    // The base is built before buffer_, hence with no buffer at first. rdbuf() clears the stream's
    // state, so the bad bit must be set after it.
    rdbuf(&buffer_);
    if (buffer_.error() != 0)
        setstate(std::ios::badbit);
}

}  // namespace morvo
