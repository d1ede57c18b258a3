#pragma once

#include "output_file.h"

#include <future>
#include <string>

namespace morvo {

// Writes a document's parts to its output on a thread beside the drawing,
// so that the next part is made while the last one is written. Where no
// thread can be had, each part is written as it is handed over.
class PartWriter {
public:
    explicit PartWriter(OutputFile& output) : output_(output) {}
    // Waits for the part being written, if any.
    ~PartWriter();
    PartWriter(const PartWriter&) = delete;
    PartWriter& operator=(const PartWriter&) = delete;

    // Takes the part's bytes to be written after those handed over before,
    // and leaves the string empty with the storage of a part written.
    // Throws OutputError when an earlier part could not be written.
    void take(std::string& part);

    // Waits until every part handed over is written. Throws OutputError
    // when one could not be.
    void wait();

private:
    OutputFile& output_;
    std::string writing_;
    std::future<void> written_;
};

}  // namespace morvo
