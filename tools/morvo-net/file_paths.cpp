/*
 * Works on paths as text and through the file system: which descriptor a path spells, which folder
 * holds it, and where its symbolic links end. Questions the system cannot answer give back the
 * path reached so far, not an error.
 */
#include "file_paths.h"

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <sys/types.h>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace morvo {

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
        // The number must fill the rest of the path: "/dev/fd/12" gives 12, while "/dev/fd/1x"
        // stops at the x and gives none.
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
    // "/a" lies in "/", and "out/a" in "out".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) != nullptr)
        return buffer;
    return path;
}

std::string creation_target(std::string path)
{
    // The bound ends a ring of links that would otherwise be followed forever.
    for (int links = 0; links < 40; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
        // readlink() cuts a long target without saying so; a full buffer is therefore not trusted.
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
            return path;
        const std::string link(buffer, static_cast<std::size_t>(length));
        // A relative target counts from the link's own folder: "out/a" pointing to "b" leads to
        // "out/b".
        path = link.front() == '/' ? link : folder_of(path) + '/' + link;
    }
    return path;
}

}  // namespace morvo
