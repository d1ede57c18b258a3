// The Kamb density of 100,000 poles on the default 101 x 101 grid.
#include "density_grid.h"
#include "density_poles.h"
#include "projection.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace {

void kamb_density(benchmark::State& state)
{
    // The poles are made before the timed loop, so that making them does not count in the
    // density's time.
    const std::vector<morvo::Direction> poles = morvo::density_bench_poles(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const morvo::DensityGrid grid =
            morvo::density_grid(poles, morvo::DensityMethod::kamb, morvo::Projection::equal_area, 101);
        // Nothing else reads the counts, so without this the optimiser might drop the work being
        // measured.
        benchmark::DoNotOptimize(grid.counts.data());
    }
}
BENCHMARK(kamb_density)->Arg(100000)->ArgName("poles")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
