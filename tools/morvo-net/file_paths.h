#pragma once

// What a path names, as the tool reads and writes it.

#include <optional>
#include <string>

namespace morvo {

// The descriptor a path names when it names one this process has open
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N): what it leads to
// is written through that descriptor, as the shell's redirection set it up.
std::optional<int> named_descriptor(const std::string& path);

// The folder of a path: "." for a bare name.
std::string folder_of(const std::string& path);

// The file a path leads to, through any symbolic links, so that a link is
// kept and the file behind it is replaced; the path itself when it leads
// nowhere.
std::string resolved(const std::string& path);

// Where a path that leads to no file would be created: through a dangling
// symbolic link, the file it points to, as the shell's redirection creates it.
std::string creation_target(std::string path);

}  // namespace morvo
