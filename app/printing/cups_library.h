/*
 * Turns one list of function names into a table of typed pointers, through which callers reach
 * CUPS as library().name. MORVO_CUPS_FUNCTIONS applies a given macro to each name: here that
 * declares the members of Library, and in the loader it looks up their addresses. A function is
 * added by putting its name in the list, and both uses follow. The CUPS header is still needed to
 * compile, since the pointer types come from its declarations.
 */
#pragma once

// The CUPS library, loaded the first time the printing service is asked
// for: a run that prints nothing does not pay for loading it and the
// libraries it needs.

#include <cups/cups.h>

namespace morvo::cups {

// Each function the printing service calls, by its own name.
#define MORVO_CUPS_FUNCTIONS(X)                                                                                       \
    X(cupsCancelDestJob)                                                                                              \
    X(cupsCopyDestInfo)                                                                                               \
    X(cupsCreateDestJob)                                                                                              \
    X(cupsDoRequest)                                                                                                  \
    X(cupsEncryption)                                                                                                 \
    X(cupsFindDestDefault)                                                                                            \
    X(cupsFinishDestDocument)                                                                                         \
    X(cupsFreeDestInfo)                                                                                               \
    X(cupsFreeDests)                                                                                                  \
    X(cupsGetDestMediaByName)                                                                                         \
    X(cupsGetFd)                                                                                                      \
    X(cupsGetNamedDest)                                                                                               \
    X(cupsGetOption)                                                                                                  \
    X(cupsLastError)                                                                                                  \
    X(cupsLastErrorString)                                                                                            \
    X(cupsServer)                                                                                                     \
    X(cupsStartDestDocument)                                                                                          \
    X(cupsUser)                                                                                                       \
    X(cupsWriteRequestData)                                                                                           \
    X(httpClose)                                                                                                      \
    X(httpConnect2)                                                                                                   \
    X(httpError)                                                                                                      \
    X(httpSeparateURI)                                                                                                \
    X(ippAddInteger)                                                                                                  \
    X(ippAddString)                                                                                                   \
    X(ippAddStrings)                                                                                                  \
    X(ippDelete)                                                                                                      \
    X(ippFindAttribute)                                                                                               \
    X(ippGetInteger)                                                                                                  \
    X(ippGetStatusCode)                                                                                               \
    X(ippGetString)                                                                                                   \
    X(ippNewRequest)                                                                                                  \
    X(ippPort)                                                                                                        \
    X(pwgMediaForLegacy)                                                                                              \
    X(pwgMediaForPPD)                                                                                                 \
    X(pwgMediaForPWG)                                                                                                 \
    X(pwgMediaForSize)

// The members start out null, and a Library made on its own stays that way; calling through it is
// undefined. Use the table that library() returns: the loader fills every member or throws, so no
// pointer in it is null and callers need no check. The addresses hold until the program ends,
// because the loader does not close its handle.
struct Library {
// X(ippPort) becomes decltype(&::ippPort) ippPort = nullptr. The type is taken from the CUPS
// declaration, so calls through the member have their arguments checked like direct ones. The
// leading :: picks the global function rather than the member of the same name. decltype does not
// evaluate its operand, so naming the function here does not make the program link against the
// library.
#define MORVO_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    // Gives one member per name, in the list's order. The helper macro is dropped straight
    // afterwards so that it does not spread to files including this header, while the list itself
    // stays defined for the loader.
    MORVO_CUPS_FUNCTIONS(MORVO_CUPS_POINTER)
#undef MORVO_CUPS_POINTER
};

// The library, loaded on the first call. Throws ServiceError, as a printing
// service that cannot be reached, when it cannot be loaded whole.
const Library& library();

}  // namespace morvo::cups
