#pragma once

// Where morvo-net writes: standard output or a descriptor named as a file
// (/dev/fd/N), written through as the shell set it up; a regular file
// (replaced whole, or not at all); or anything else that can be opened (a
// device, a pipe, a socket), written in place and never replaced.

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
    // Opens the output: path "-" or empty is standard output. Throws
    // OutputError naming the file and the system's reason.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Whether the output is a terminal.
    bool is_terminal() const;

    // Writes all the bytes and ends the output: a regular file is then
    // in place whole. Throws OutputError on failure, with any old file
    // left as it was (unless it could only be written in place).
    void write_all(const char* data, std::size_t size);
    // The same for bytes in parts, written one after another.
    void write_all(const std::vector<std::string_view>& parts);

    // Writes bytes ahead of the rest; finish() ends the output, and a
    // regular file is only replaced then. Throws OutputError on failure.
    void write_part(std::string_view part);
    void finish();

    // Whether the output is a regular file replaced whole, so that what is
    // written ahead is thrown away when the output is never finished.
    bool replaced_whole() const { return temporary_.has_value(); }

    const std::string& name() const { return name_; }

private:
    void fail(const std::string& action, int error) const;
    // Empties a file written in place, the first time anything is written.
    void begin_writing();
    // Removes the temporary file, if any, and closes what was opened.
    void discard_temporary();

    std::string name_;
    int fd_ = -1;
    bool owns_fd_ = false;
    bool truncate_before_writing_ = false;
    bool written_ = false;
    // For a regular file replaced whole: the temporary file beside it and
    // the file it is renamed over.
    std::optional<std::string> temporary_;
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
