#pragma once

#include <string>
#include <string_view>

namespace morvo {

// The application's title: the program file's name without its folder and
// without anything from its first ".", the first character as it is and
// the rest in lower case.
std::string application_title(std::string_view program_path);

// The error box's text: the message, with a full stop appended when its
// last character sorts after ".".
std::string error_box_text(std::string_view message);

}  // namespace morvo
