#pragma once

// Files of measurements opened in the window: read by the rules morvo-net
// reads them by, as planes or lines as their header says, or as the user
// answers when it does not say.

#include "data_sets.h"

#include <QString>

#include <functional>
#include <optional>

namespace morvo {

// Asks what a file whose header does not say holds: planes or lines, or
// nothing when the user would rather not open it.
using AskKind = std::function<std::optional<DataKind>(const QString& path)>;

// The data set of the file, named after it; none when the user was asked
// and declined. Throws ReadingError naming the file, line and column of a
// row that cannot be read, and RuntimeError for a file that cannot be read
// at all, with the system's reason.
std::optional<DataSet> read_measurement_file(const QString& path, const AskKind& ask);

// The question in a small dialog: "Planes", "Lines" or Cancel.
std::optional<DataKind> ask_in_dialog(const QString& path);

}  // namespace morvo
