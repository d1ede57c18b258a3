#include "vector_state.h"

namespace morvo {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {

__attribute__((target("avx"))) void zero_upper_halves() { __builtin_ia32_vzeroupper(); }

bool has_avx()
{
    // Also false where the system does not keep the AVX registers.
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
}

}  // namespace

void clear_upper_vector_state()
{
    if (has_avx())
        zero_upper_halves();
}

#else

void clear_upper_vector_state() {}

#endif

}  // namespace morvo
