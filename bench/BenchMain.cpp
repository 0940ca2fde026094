// The benchmark program: every suite, then the table of figures and budgets.
// Google Benchmark's flags work as usual (--benchmark_filter=Particles ...).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchSupport.h"
#include "bench/BenchTable.h"
#include "platform/log/Log.h"

namespace mw::bench {
void RegisterFrameBenchmarks();
void RegisterLoadBenchmarks();
void RegisterParticleBenchmarks();
void RegisterChildrenBenchmarks();
void RegisterStoreBenchmarks();
void RegisterStartBenchmarks();
void RegisterScaleBenchmarks();
void RegisterWebSizeBenchmarks();
void RegisterMixerBenchmarks();
}  // namespace mw::bench

int main(int argc, char** argv) {
    using namespace mw::bench;
    // Nothing of a benchmark's lands in the user's own data folder (events, saves).
    setenv("XDG_DATA_HOME", ScratchDir().c_str(), 1);
    unsetenv("MEANWHILE_SERVICES_CONFIG");
    mw::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterFrameBenchmarks();
    RegisterLoadBenchmarks();
    RegisterParticleBenchmarks();
    RegisterChildrenBenchmarks();
    RegisterStoreBenchmarks();
    RegisterStartBenchmarks();
    RegisterScaleBenchmarks();
    RegisterWebSizeBenchmarks();
    RegisterMixerBenchmarks();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
