/*
 * Opens the CUPS library at run time, looks up each listed function and shares the one filled
 * table with its callers; a failure becomes a ServiceError.
 */
#include "cups_library.h"

#include "cups_service.h"

#include <dlfcn.h>

#include <string>

namespace morvo::cups {
namespace {

// The library's name as its package installs it, whatever the release.
constexpr const char* library_file = "libcups.so.2";

[[noreturn]] void not_loaded(const std::string& what)
{
    // dlerror clears its message once read, so it is called a single time and kept.
    const char* why = ::dlerror();
    throw ServiceError("the printing library (" + std::string(library_file) + ") " + what
                       + (why != nullptr ? std::string(": ") + why : std::string()));
}

Library loaded()
{
    // Kept for as long as the program runs.
    void* handle = ::dlopen(library_file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        not_loaded("cannot be loaded");
    Library library;
#define MORVO_CUPS_LOAD(name)                                                                                          \
    library.name = reinterpret_cast<decltype(library.name)>(::dlsym(handle, #name));                                   \
    if (library.name == nullptr)                                                                                       \
        not_loaded("has no " #name);
    MORVO_CUPS_FUNCTIONS(MORVO_CUPS_LOAD)
#undef MORVO_CUPS_LOAD
    return library;
}

}  // namespace

const Library& library()
{
    // Initialised once, even when threads arrive together; if loaded() throws, the next call tries
    // again.
    static const Library cups = loaded();
    return cups;
}

}  // namespace morvo::cups
