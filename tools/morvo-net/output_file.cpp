#include "output_file.h"

#include "file_paths.h"
#include "interrupt_cleanup.h"
#include "standard_descriptors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace morvo {
namespace {

std::string reason(int error) { return std::strerror(error); }

int connect_socket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : name_(path == "-" ? "standard output" : path)
{
    // A standard descriptor that was closed when the program started stands
    // on /dev/null since: written to, it would swallow the output unseen.
    if (path == "-") {
        if (was_closed_at_start(STDOUT_FILENO))
            fail("cannot write", EBADF);
        fd_ = STDOUT_FILENO;
        return;
    }
    if (const auto descriptor = named_descriptor(path)) {
        if (was_closed_at_start(*descriptor))
            fail("cannot write", EBADF);
        // Never reopened: the descriptor keeps its offset and its append mode.
        fd_ = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0)
            fail("cannot write", errno);
        owns_fd_ = true;
        return;
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        fail("cannot write", errno);
    if (exists && S_ISDIR(existing.st_mode))
        fail("cannot write", EISDIR);

    if (exists && !S_ISREG(existing.st_mode)) {
        // A device, a pipe or a socket: written in place.
        if (S_ISSOCK(existing.st_mode))
            fd_ = connect_socket(path);
        else
            fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            fail("cannot write", errno);
        owns_fd_ = true;
        return;
    }
    // A file the user may not write is refused, as the shell refuses it,
    // though its folder would let it be replaced.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        fail("cannot write", errno);

    // A regular file, new or old: written beside it under another name and
    // renamed over it once whole.
    target_ = exists ? resolved(path) : creation_target(path);
    const std::string folder = folder_of(target_);
    std::string pattern = folder + "/.morvo-net-XXXXXX";
    int error = 0;
    {
        const SignalsHeld held;
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        error = errno;
        if (fd_ >= 0) {
            owns_fd_ = true;
            interrupt_place_ = remove_on_interrupt(pattern);
            temporary_ = pattern;
            if (interrupt_place_ < 0) {
                // A file no signal could take away is not left to chance.
                discard_temporary();
                fail("cannot write", ENAMETOOLONG);
            }
        }
    }
    if (fd_ < 0) {
        // Written in place, a file that meets a full disk or an ended
        // program halfway would be lost: it is left as it was instead.
        if (exists && (error == EACCES || error == EPERM || error == EROFS))
            throw OutputError("cannot write " + name_ + ": no new file can be made in its folder " + folder
                              + " to replace it whole (" + reason(error) + "); it is left as it was");
        fail("cannot write", error);
    }
    const mode_t mode = exists ? existing.st_mode & 07777 : [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    if (::fchmod(fd_, mode) != 0) {
        const int fchmod_error = errno;
        discard_temporary();
        fail("cannot write", fchmod_error);
    }
}

OutputFile::~OutputFile() { discard_temporary(); }

void OutputFile::discard_temporary()
{
    if (temporary_) {
        const SignalsHeld held;
        ::unlink(temporary_->c_str());
        keep_on_interrupt(interrupt_place_);
        temporary_.reset();
    }
    if (owns_fd_ && fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool OutputFile::is_terminal() const { return ::isatty(fd_) == 1; }

void OutputFile::fail(const std::string& action, int error) const
{
    throw OutputError(action + " " + name_ + ": " + reason(error));
}

void OutputFile::write_all(const char* data, std::size_t size) { write_all({std::string_view(data, size)}); }

void OutputFile::write_all(const std::vector<std::string_view>& parts)
{
    for (const std::string_view part : parts)
        write_part(part);
    complete();
    commit();
}

void OutputFile::write_part(std::string_view part)
{
    if (fd_ < 0)
        fail("cannot write", EBADF);
    const char* data = part.data();
    std::size_t size = part.size();
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", errno);
        }
        if (written == 0)
            fail("cannot write", EIO);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    if (temporary_) {
        // The file's pages start on their way to the disk now, while the
        // rest is made, rather than all at the fsync that ends the writing.
        // Only a request: whatever it meets, the fsync meets and reports.
        ::sync_file_range(fd_, static_cast<off64_t>(started_), static_cast<off64_t>(part.size()),
                          SYNC_FILE_RANGE_WRITE);
        started_ += part.size();
    }
}

void OutputFile::complete()
{
    if (completed_)
        return;
    if (fd_ < 0)
        fail("cannot write", EBADF);
    if (temporary_ && ::fsync(fd_) != 0)
        fail("cannot write", errno);
    if (owns_fd_) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            fail("cannot write", errno);
    }
    completed_ = true;
}

void OutputFile::commit()
{
    complete();
    if (!temporary_)
        return;
    const SignalsHeld held;
    if (::rename(temporary_->c_str(), target_.c_str()) != 0)
        fail("cannot write", errno);
    keep_on_interrupt(interrupt_place_);
    temporary_.reset();
}

}  // namespace morvo
