#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace morvo {
namespace {

std::string reason(int error) { return std::strerror(error); }

// Paths that name a descriptor this process already has open: what they
// lead to is written in place, like the shell's redirection.
bool names_open_descriptor(const std::string& path)
{
    return path == "/dev/stdout" || path == "/dev/stderr" || path.rfind("/dev/fd/", 0) == 0
           || path.rfind("/proc/self/fd/", 0) == 0;
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path leads to, through any symbolic links, so that a link is
// kept and the file behind it is replaced.
std::string resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) != nullptr)
        return buffer;
    return path;
}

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

OutputFile::OutputFile(const std::string& path) : name_(path.empty() || path == "-" ? "standard output" : path)
{
    if (path.empty() || path == "-") {
        fd_ = STDOUT_FILENO;
        return;
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        fail("cannot write", errno);
    if (exists && S_ISDIR(existing.st_mode))
        fail("cannot write", EISDIR);

    if (exists && (!S_ISREG(existing.st_mode) || names_open_descriptor(path))) {
        // A device, a pipe, a socket or an open descriptor: written in place.
        if (S_ISSOCK(existing.st_mode))
            fd_ = connect_socket(path);
        else
            fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            fail("cannot write", errno);
        owns_fd_ = true;
        truncate_before_writing_ = S_ISREG(existing.st_mode);
        return;
    }

    // A regular file, new or old: written beside it under another name and
    // renamed over it once whole.
    target_ = exists ? resolved(path) : path;
    std::string pattern = folder_of(target_) + "/.morvo-net-XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ >= 0) {
        owns_fd_ = true;
        temporary_ = pattern;
        const mode_t mode = exists ? existing.st_mode & 07777 : [] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return static_cast<mode_t>(0666 & ~mask);
        }();
        ::fchmod(fd_, mode);
        return;
    }
    const int error = errno;
    // A writable file in a folder that is not: written in place.
    if (exists && (error == EACCES || error == EPERM || error == EROFS)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0) {
            owns_fd_ = true;
            truncate_before_writing_ = true;
            return;
        }
        fail("cannot write", errno);
    }
    fail("cannot write", error);
}

OutputFile::~OutputFile()
{
    if (temporary_)
        ::unlink(temporary_->c_str());
    if (owns_fd_ && fd_ >= 0)
        ::close(fd_);
}

bool OutputFile::is_terminal() const { return ::isatty(fd_) == 1; }

void OutputFile::fail(const std::string& action, int error) const
{
    throw OutputError(action + " " + name_ + ": " + reason(error));
}

void OutputFile::write_all(const char* data, std::size_t size)
{
    // A file written in place keeps what it held until there is something
    // to replace it with.
    if (truncate_before_writing_ && ::ftruncate(fd_, 0) != 0)
        fail("cannot write", errno);
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    if (temporary_) {
        if (::fsync(fd_) != 0)
            fail("cannot write", errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            fail("cannot write", errno);
        if (::rename(temporary_->c_str(), target_.c_str()) != 0)
            fail("cannot write", errno);
        temporary_.reset();
        return;
    }
    if (owns_fd_) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            fail("cannot write", errno);
    }
}

}  // namespace morvo
