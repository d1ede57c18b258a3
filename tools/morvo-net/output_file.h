#pragma once

// Where morvo-net writes: standard output or a descriptor named as a file
// (/dev/fd/N), written through as the shell set it up; a regular file
// (replaced whole, or not at all: never written in place); or anything else
// that can be opened (a device, a pipe, a socket), written in place and
// never replaced.

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvo {

class OutputFile {
public:
    // Opens the output: path "-" is standard output. Throws OutputError
    // naming the file and the system's reason, or why a regular file
    // could not be replaced whole; nothing has been written then.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Whether the output is a terminal.
    bool is_terminal() const;

    // Writes all the bytes and ends the output: a regular file is then
    // in place whole. Throws OutputError on failure, with any old file
    // left as it was.
    void write_all(const char* data, std::size_t size);
    // The same for bytes in parts, written one after another.
    void write_all(const std::vector<std::string_view>& parts);

    // Writes bytes: into the file beside a regular file, else in place.
    // Throws OutputError on failure.
    void write_part(std::string_view part);
    // Ends the writing: what was written is then safely on disk, but a
    // regular file is not yet replaced.
    void complete();
    // Puts a regular file in place; nothing for any other output.
    void commit();

    // Whether the output is a regular file replaced whole, so that what is
    // written ahead is thrown away when the output is never committed.
    bool replaced_whole() const { return temporary_.has_value(); }

    const std::string& name() const { return name_; }

private:
    [[noreturn]] void fail(const std::string& action, int error) const;
    // Removes the temporary file, if any, and closes what was opened.
    void discard_temporary();

    std::string name_;
    int fd_ = -1;
    bool owns_fd_ = false;
    bool completed_ = false;
    // For a regular file replaced whole: the temporary file beside it, its
    // place among the files a signal removes, and the file it is renamed
    // over.
    std::optional<std::string> temporary_;
    int interrupt_place_ = -1;
    std::size_t started_ = 0;  // bytes sent on their way to the disk
    std::string target_;
};

class OutputError : public std::exception {
public:
    explicit OutputError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace morvo
