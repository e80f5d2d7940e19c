// Drives the fuzz entry point without libFuzzer: every file (or every file
// of every directory) named on the command line, then seeded mutations of
// them. Exits 0 when none made the entry point abort.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace {

void feed(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string mutate(std::string text, std::mt19937& rng) {
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const std::size_t edits = 1 + below(8);
    for (std::size_t e = 0; e < edits; ++e) {
        if (text.empty()) text = "x";
        const std::size_t at = below(text.size());
        switch (below(5)) {
            case 0:
                text[at] = static_cast<char>(below(256));
                break;
            case 1:
                text.erase(at, 1 + below(16));
                break;
            case 2:
                text.insert(at, 1, "\"\\#\n \t\r="[below(8)]);
                break;
            case 3:
                text.insert(at, text.substr(below(text.size()), 1 + below(32)));
                break;
            case 4:
                text.insert(at, std::string(1 + below(5000), 'a'));
                break;
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) files.push_back(entry.path());
        } else {
            files.push_back(path);
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (corpus.empty()) corpus.push_back("wait 1\nexpect scene == Splash\n");
    for (const auto& input : corpus) feed(input);
    std::mt19937 rng(1);
    constexpr int kMutations = 8000;
    for (int i = 0; i < kMutations; ++i)
        feed(mutate(corpus[static_cast<std::size_t>(i) % corpus.size()], rng));
    std::printf("fuzz_script_parser: %zu inputs and %d mutations, no failure\n", corpus.size(), kMutations);
    return 0;
}
