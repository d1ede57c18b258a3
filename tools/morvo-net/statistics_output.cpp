#include "statistics_output.h"

#include "statistics_error.h"
#include "statistics_json.h"
#include "statistics_table.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace morvo {

StatisticsOutput::StatisticsOutput(const std::string& path)
{
    if (path != "-")
        file_.emplace(path);
}

void StatisticsOutput::write(std::span<const OrientationStatistics> statistics)
{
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
    if (std::fwrite(bytes.data(), 1, bytes.size(), stderr) != bytes.size() || std::fflush(stderr) != 0)
        throw OutputError("cannot write the statistics to standard error");
}

void StatisticsOutput::commit()
{
    if (file_)
        file_->commit();
}

}  // namespace morvo
