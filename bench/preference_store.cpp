// What one preference write costs with every write committed and synced:
// the number to keep in mind before saving something every frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/BenchMain.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"

namespace {

class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stampede-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            dir_ = pattern;
        }
    }
    ~ScratchStore() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path file() const { return platform::SqlitePreferenceBackend::fileIn(dir_); }

private:
    std::filesystem::path dir_;
};

void BM_WriteInt(benchmark::State& state) {
    ScratchStore scratch;
    platform::SqlitePreferenceBackend store(scratch.file(), {});
    std::int32_t coins = 0;
    for (auto _ : state) {
        store.write("coins", ++coins);
    }
}
BENCHMARK(BM_WriteInt)->Unit(benchmark::kMicrosecond);

void BM_ReadInt(benchmark::State& state) {
    ScratchStore scratch;
    platform::SqlitePreferenceBackend store(scratch.file(), {});
    store.write("coins", 100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.read("coins"));
    }
}
BENCHMARK(BM_ReadInt)->Unit(benchmark::kMicrosecond);

void BM_Open(benchmark::State& state) {
    ScratchStore scratch;
    {
        platform::SqlitePreferenceBackend store(scratch.file(), {});
        for (int i = 0; i < 50; ++i) {
            store.write("key " + std::to_string(i), i);
        }
    }
    for (auto _ : state) {
        platform::SqlitePreferenceBackend store(scratch.file(), {});
        benchmark::DoNotOptimize(store.persistent());
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

STAMPEDE_BENCHMARK_MAIN();
