/*
 * Sends the orientation statistics to one of two places, settled once in the constructor: an
 * output file when a path is given, standard error for "-". From then on, whether file_ holds a
 * value decides the format, the way of writing and whether commit() has work. The order of calls
 * is write() and then commit().
 */
#include "statistics_output.h"

#include "statistics_error.h"
#include "statistics_json.h"
#include "statistics_table.h"
#include "standard_descriptors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include <unistd.h>

namespace morvo {

StatisticsOutput::StatisticsOutput(const std::string& path)
{
    if (path != "-") {
        file_.emplace(path);
        return;
    }
    // Standard error closed when the program started stands on /dev/null:
    // the table would be lost, with the exit status telling nothing.
    if (was_closed_at_start(STDERR_FILENO))
        throw OutputError(std::string("cannot write the statistics to standard error: ") + std::strerror(EBADF));
}

void StatisticsOutput::write(std::span<const OrientationStatistics> statistics)
{
    // The whole text is built in memory first, so a StatisticsError leaves neither a partial table
    // nor a partial file.
    std::ostringstream text;
    try {
        if (file_)
            write_statistics_json(text, statistics);
        else
            write_statistics_table(text, statistics);
    } catch (const StatisticsError& e) {
        throw OutputError(std::string("cannot write the statistics: ") + e.what());
    }
    const std::string bytes = text.str();
    if (file_) {
        file_->write_part(bytes);
        file_->complete();
        return;
    }
    // The flush makes a failure of buffered output show here, while it can still be thrown.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stderr) != bytes.size() || std::fflush(stderr) != 0)
        throw OutputError("cannot write the statistics to standard error");
}

void StatisticsOutput::commit()
{
    if (file_)
        file_->commit();
}

}  // namespace morvo
