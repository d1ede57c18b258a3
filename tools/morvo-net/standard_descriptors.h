#pragma once

// Standard input, output and error, each held open from the first moment.
// A descriptor among them that the program was started without (closed by
// `<&-` or `>&-`) is opened on /dev/null before any library runs, so that
// no file the libraries open later takes its number and is read or written
// in its place; the program remembers that it was closed.

namespace morvo {

// Whether descriptor 0, 1 or 2 was closed when the program started; false
// for any other descriptor.
bool was_closed_at_start(int fd);

}  // namespace morvo
