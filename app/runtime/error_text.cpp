/*
 * Builds two display strings, a title from the program's path and an error box's text from a
 * message, with no shared state.
 */
#include "error_text.h"

#include <cctype>
#include <cstddef>

namespace morvo {

std::string application_title(std::string_view program_path)
{
    std::string_view name = program_path;
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const auto dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);

    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

std::string error_box_text(std::string_view message)
{
    std::string text(message);
    // "Done!" stays as it is, since "!" (33) sorts below "." (46), while "?" (63) gets a stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

}  // namespace morvo
