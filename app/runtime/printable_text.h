#pragma once

// Text from the user (a file's name, a data set's name) made fit for any
// file format that holds text: valid UTF-8, each byte that is not part of a
// valid UTF-8 character shown as U+FFFD, and control characters (C0, DEL,
// C1) left out.

#include <string>
#include <string_view>

namespace morvo {

std::string printable_text(std::string_view text);

}  // namespace morvo
