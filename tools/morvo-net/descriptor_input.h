#pragma once

// A file or standard input read through its descriptor as a stream, with
// the system's reason kept when a read fails: a folder, an I/O error or a
// closed standard input is told as such, never read as an empty text.

#include <cstddef>
#include <ios>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace morvo {

// The descriptor's bytes, read a block at a time.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(const std::string& path);
    ~DescriptorBuffer() override;
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    int error() const { return error_; }
    std::size_t regular_size() const { return regular_size_; }

private:
    int_type underflow() override;
    std::streamsize xsgetn(char* data, std::streamsize size) override;
    // Reads into `data` from the descriptor; -1 on failure, error_ set.
    std::streamsize read_some(char* data, std::size_t size);

    int fd_ = -1;
    bool owns_fd_ = false;
    int error_ = 0;
    std::size_t regular_size_ = 0;
    std::vector<char> block_;
};

class DescriptorInput : public std::istream {
public:
    // Opens the file, or standard input for "-".
    explicit DescriptorInput(const std::string& path);

    // The errno value of the failure to open or read, 0 for none.
    int error() const { return buffer_.error(); }
    // The file's size when it is a regular file, else 0.
    std::size_t regular_size() const { return buffer_.regular_size(); }

private:
    DescriptorBuffer buffer_;
};

}  // namespace morvo
