// The browser build's size: the .wasm a phone downloads, raw and gzipped
// (the page's server may compress it). scripts/bench.sh builds the page and
// names its .wasm in MW_WEB_WASM; without it the row says so.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchTable.h"

namespace mw::bench {
namespace {

constexpr double kKB = 1000;  // bytes: the budget's kilobyte

// gzip -9, as a server would send it; -1 when gzip cannot run.
double GzippedBytes(const std::string& path) {
    const std::string command = "gzip -9 -c '" + path + "' | wc -c";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    long long n = -1;
    if (std::fscanf(p, "%lld", &n) != 1) n = -1;
    return pclose(p) == 0 ? static_cast<double>(n) : -1;
}

void WebSize(benchmark::State& state, const std::string& wasm) {
    std::error_code ec;
    double raw = 0, gzipped = 0;
    for (auto _ : state) {
        raw = static_cast<double>(std::filesystem::file_size(wasm, ec));
        gzipped = GzippedBytes(wasm);
    }
    if (ec || gzipped < 0) {
        state.SkipWithError(("cannot measure " + wasm).c_str());
        return;
    }
    state.counters["raw_kb"] = raw / kKB;
    state.counters["gzip_kb"] = gzipped / kKB;
}

}  // namespace

void RegisterWebSizeBenchmarks() {
    const char* wasm = std::getenv("MW_WEB_WASM");
    std::error_code ec;
    if (!wasm || !*wasm || !std::filesystem::is_regular_file(wasm, ec)) {
        AddRow(80, "Web build: wasm size raw and gzipped")
            .Note("not measured: no web build given (scripts/bench.sh builds one and sets MW_WEB_WASM)")
            .budgetText = "wasm ≤ 400 KB raw";
        return;
    }
    const std::string path = wasm;
    benchmark::RegisterBenchmark("WebSize", [path](benchmark::State& s) { WebSize(s, path); })->Iterations(1);
    AddRow(80, "Web build: wasm size raw and gzipped (KB = 1000 bytes)", "WebSize", "raw_kb", "KB")
        .Budget(400, "wasm ≤ 400 KB raw")
        .With("gzip_kb", "gzipped", "KB");
}

}  // namespace mw::bench
