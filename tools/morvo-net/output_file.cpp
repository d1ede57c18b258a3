#include "output_file.h"

#include "interrupt_cleanup.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace morvo {
namespace {

std::string reason(int error) { return std::strerror(error); }

// The descriptor a path names when it names one this process has open
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N): what it leads to
// is written through that descriptor, as the shell's redirection set it up.
std::optional<int> named_descriptor(const std::string& path)
{
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.rfind(folder, 0) != 0 || path.size() == folder.size())
            continue;
        const char* first = path.c_str() + folder.size();
        const char* last = path.c_str() + path.size();
        int fd = -1;
        const auto [end, error] = std::from_chars(first, last, fd);
        if (error == std::errc{} && end == last)
            return fd;
    }
    return std::nullopt;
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

// Where a path that leads to no file would be created: through a dangling
// symbolic link, the file it points to, as the shell's redirection creates it.
std::string creation_target(std::string path)
{
    for (int links = 0; links < 40; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer)
            return path;
        const std::string link(buffer, static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : folder_of(path) + '/' + link;
    }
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
    if (const auto descriptor = named_descriptor(path)) {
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
    std::string pattern = folder_of(target_) + "/.morvo-net-XXXXXX";
    {
        const SignalsHeld held;
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ >= 0) {
            owns_fd_ = true;
            temporary_ = pattern;
            remove_on_interrupt(pattern);
        }
    }
    if (fd_ >= 0) {
        const mode_t mode = exists ? existing.st_mode & 07777 : [] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return static_cast<mode_t>(0666 & ~mask);
        }();
        if (::fchmod(fd_, mode) != 0) {
            const int error = errno;
            discard_temporary();
            fail("cannot write", error);
        }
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

OutputFile::~OutputFile() { discard_temporary(); }

void OutputFile::discard_temporary()
{
    if (temporary_) {
        const SignalsHeld held;
        ::unlink(temporary_->c_str());
        keep_on_interrupt();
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
    finish();
}

void OutputFile::begin_writing()
{
    // A file written in place keeps what it held until there is something
    // to replace it with.
    if (!written_ && truncate_before_writing_ && ::ftruncate(fd_, 0) != 0)
        fail("cannot write", errno);
    written_ = true;
}

void OutputFile::write_part(std::string_view part)
{
    begin_writing();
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
}

void OutputFile::finish()
{
    begin_writing();
    if (temporary_) {
        if (::fsync(fd_) != 0)
            fail("cannot write", errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            fail("cannot write", errno);
        const SignalsHeld held;
        if (::rename(temporary_->c_str(), target_.c_str()) != 0)
            fail("cannot write", errno);
        keep_on_interrupt();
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
