#include "path_clashes.h"

#include "data_sets.h"
#include "file_paths.h"

#include <cstddef>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace morvo {
namespace {

// What a path leads to: the file itself where it exists (a device and an
// inode, however the path spells it), else the resolved folder and name it
// would be made as.
struct Identity {
    bool exists = false;
    struct stat info {};
    std::string made_as;
};

bool same(const Identity& a, const Identity& b)
{
    if (a.exists != b.exists)
        return false;
    if (a.exists)
        return a.info.st_dev == b.info.st_dev && a.info.st_ino == b.info.st_ino;
    return a.made_as == b.made_as;
}

Identity of_descriptor(int fd)
{
    Identity identity;
    identity.exists = ::fstat(fd, &identity.info) == 0;
    identity.made_as = "/dev/fd/" + std::to_string(fd);
    return identity;
}

Identity of_path(const std::string& path)
{
    if (path == "-")
        return of_descriptor(STDOUT_FILENO);
    if (const auto fd = named_descriptor(path))
        return of_descriptor(*fd);
    Identity identity;
    identity.exists = ::stat(path.c_str(), &identity.info) == 0;
    if (!identity.exists) {
        const std::string target = creation_target(path);
        const std::string folder = folder_of(target);
        identity.made_as = resolved(folder) + '/' + target.substr(target.find_last_of('/') + 1);
    }
    return identity;
}

// Whether the data set is read from standard input, however it is named.
bool reads_standard_input(const DataSet& set)
{
    return !set.given_inline() && set.derived == Derived::none
           && (set.path == "-" || set.path == "/dev/stdin" || named_descriptor(set.path) == STDIN_FILENO);
}

// The null device takes any number of writers without loss.
bool is_null_device(const Identity& identity)
{
    struct stat null {};
    return identity.exists && S_ISCHR(identity.info.st_mode) && ::stat("/dev/null", &null) == 0
           && S_ISCHR(null.st_mode) && identity.info.st_rdev == null.st_rdev;
}

struct Written {
    std::string option;  // "-o", "--stats"
    std::string path;
    std::string what;  // "the figure", "the statistics"
    Identity identity;
};

std::string named(const std::string& path)
{
    return path == "-" ? std::string("standard output") : "\"" + path + "\"";
}

}  // namespace

std::optional<std::string> path_clash(const Options& options)
{
    const DataSet* standard_input_reader = nullptr;
    for (const DataSet& set : options.figure.data_sets) {
        if (!reads_standard_input(set))
            continue;
        const std::string option = set.kind == DataKind::planes ? "--planes " : "--lines ";
        if (standard_input_reader != nullptr) {
            const std::string first = standard_input_reader->kind == DataKind::planes ? "--planes " : "--lines ";
            return "standard input is read once, but " + first + standard_input_reader->path + " and " + option
                   + set.path + " both name it: save it to a file to read it twice";
        }
        standard_input_reader = &set;
    }

    std::vector<Written> written;
    if (!options.print)
        written.push_back({"-o", options.output.empty() ? "-" : options.output, "the figure", {}});
    if (!options.stats.empty() && options.stats != "-")
        written.push_back({"--stats", options.stats, "the statistics", {}});
    for (Written& output : written)
        output.identity = of_path(output.path);

    const Identity standard_output = of_descriptor(STDOUT_FILENO);
    for (std::size_t i = 0; i < written.size(); ++i)
        for (std::size_t j = i + 1; j < written.size(); ++j) {
            const Identity& both = written[i].identity;
            if (!same(both, written[j].identity) || is_null_device(both))
                continue;
            const std::string where = same(both, standard_output) ? "standard output" : named(written[j].path);
            // A file is replaced; a pipe, a terminal or a socket takes both.
            const bool replaced = !both.exists || S_ISREG(both.info.st_mode);
            return written[j].option + " and " + written[i].option + " both name " + where + ": "
                   + written[j].what + (replaced ? " would replace " : " would be mixed into ") + written[i].what;
        }

    // An output may not be a file the run reads. Reading from a device, a
    // pipe or a socket that is also written to loses nothing.
    for (const DataSet& set : options.figure.data_sets) {
        if (set.given_inline() || set.derived != Derived::none)
            continue;
        Identity read;
        read.exists = reads_standard_input(set) ? ::fstat(STDIN_FILENO, &read.info) == 0
                                                : ::stat(set.path.c_str(), &read.info) == 0;
        if (!read.exists || !S_ISREG(read.info.st_mode))
            continue;
        const std::string option = set.kind == DataKind::planes ? "--planes" : "--lines";
        for (const Written& output : written)
            if (same(read, output.identity))
                return option + " reads and " + output.option + " writes the same file, " + named(output.path)
                       + ": " + output.what + " would replace the measurements";
    }
    return std::nullopt;
}

}  // namespace morvo
