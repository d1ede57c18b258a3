#pragma once

// Qt's raster painting runs wide vector code (AVX) on x86-64 processors
// that have it, and returns with the upper halves of the vector registers
// still in use. The program's own arithmetic is plain SSE, and on such a
// processor every SSE instruction after that waits on those halves until
// they are cleared: the arithmetic that follows a painting can run at half
// its speed. This clears them (vzeroupper, as the processor makers advise
// between the two kinds of code) where the processor has AVX; elsewhere it
// does nothing.

namespace morvo {

void clear_upper_vector_state();

}  // namespace morvo
