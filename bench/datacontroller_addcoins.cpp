// What one coin change costs the game: DataController::AddCoins writes the
// balance through to the SQLite preference file before it returns. Reports
// the median and the 99th percentile of single calls, since a win or a
// shop button pays once and a slow outlier is what a player would notice.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "core/DataController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"

namespace {

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stampede-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

double percentile(std::vector<double>& samples, double fraction) {
    if (samples.empty()) return 0.0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

void BM_AddCoinsWriteThrough(benchmark::State& state) {
    ScratchDirectory scratch;
    std::vector<std::string> storeErrors;
    engine::RuntimeOptions options;
    options.preferences = std::make_unique<platform::SqlitePreferenceBackend>(
        platform::SqlitePreferenceBackend::fileIn(scratch.path()),
        [&](const std::string& message) { storeErrors.push_back(message); });
    engine::Runtime runtime(std::move(options));
    runtime.registerScene("Bench", [](engine::Scene&) {
        engine::GameObject::Create("Store").AddComponent<stampede::DataController>();
    });
    runtime.loadFirstScene("Bench");
    stampede::DataController& store = *stampede::DataController::instance();
    store.coins();  // load the cache, as a running game has

    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store.AddCoins(1));
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    if (!storeErrors.empty()) state.SkipWithError(storeErrors.front().c_str());
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(BM_AddCoinsWriteThrough)->Unit(benchmark::kMicrosecond);

}  // namespace

STAMPEDE_BENCHMARK_MAIN();
