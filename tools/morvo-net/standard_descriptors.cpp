#include "standard_descriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace morvo {
namespace {

bool closed[3] = {false, false, false};

void hold_standard_descriptors(int, char**, char**)
{
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closed[fd] = true;
        // The lowest free number is this one: the ones below are open.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            // Not even /dev/null: nothing may take the number unseen.
            ::_exit(1);
        }
    }
}

// Run before the initialisers of every library the program loads, Qt's
// and the C++ library's among them.
[[gnu::section(".preinit_array"), gnu::used]] void (*const hold_at_start)(int, char**,
                                                                          char**) = hold_standard_descriptors;

}  // namespace

bool was_closed_at_start(int fd) { return fd >= 0 && fd < 3 && closed[fd]; }

}  // namespace morvo
