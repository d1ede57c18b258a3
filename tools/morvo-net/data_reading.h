#pragma once

// Reading the data sets the command line names, once it is whole: files
// (or standard input for "-") and inline measurements.

#include "data_sets.h"
#include "reading.h"

#include <future>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

// Why the data sets could not be read: the text, naming the file, line and
// column, and the system's error where there is one. The system's error is
// put in words only by message(), after Qt has set the program's locale, as
// a reading on a thread of its own must not read the locale while Qt sets
// it.
struct ReadingFailure {
    std::string text;
    int system_error = 0;  // an errno value, or 0 for none

    std::string message() const;
};

// Reads every data set's measurements, each file as its set's reading
// options say and the inline ones as `options` say, on a thread of its own
// where one can be had, else when the result is asked for; why not, when
// one cannot be read. What the reading has to tell (rows passed over) is
// put in `told`. The sets, options and `told` are the reading's until then.
std::future<std::optional<ReadingFailure>> read_data_sets_aside(std::vector<DataSet>& sets,
                                                                const ReadingOptions& options,
                                                                std::vector<std::string>& told);

}  // namespace morvo
