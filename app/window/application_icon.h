#pragma once

namespace morvo {

// Gives the application its icon (a net, drawn by morvo-net at build
// time), which its window shows.
void set_application_icon();

}  // namespace morvo
