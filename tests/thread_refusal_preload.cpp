// Preloaded into a program, refuses to start the threads of the C++
// library (std::thread, std::async), as a system out of threads or
// processes refuses them; other threads start as usual. Says so once on
// standard error.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>

namespace {

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

bool started_by_the_cxx_library(void* (*routine)(void*))
{
    Dl_info info{};
    return ::dladdr(reinterpret_cast<void*>(routine), &info) != 0 && info.dli_fname != nullptr
           && std::strstr(info.dli_fname, "libstdc++") != nullptr;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument)
{
    static const auto create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (started_by_the_cxx_library(routine)) {
        static bool said = false;
        if (!said) {
            said = true;
            std::fputs("thread refused\n", stderr);
        }
        return EAGAIN;
    }
    return create(thread, attributes, routine, argument);
}
