// Replays a fuzz target's corpus and a fixed number of seeded variations of it, for builds without libFuzzer (the
// short form in CTest, under the sanitizers in CI). A fault aborts, as it would under the fuzzer, and leaves the
// input that caused it in "fuzz-crash-<pid>.bin" in the working folder.
//
//   <target> [--runs N] [--seed S] FOLDER_OR_FILE...
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t kMaxInputBytes = 64 * 1024;  ///< Variations never grow past this.

using Input = std::vector<std::uint8_t>;

const Input* gCurrent = nullptr;  ///< The input being run, for the crash handler.

extern "C" void WriteCrashInput(int signal) {
    if (gCurrent) {
        std::string name = "fuzz-crash-" + std::to_string(::getpid()) + ".bin";
        if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
            std::fwrite(gCurrent->data(), 1, gCurrent->size(), f);
            std::fclose(f);
            std::fprintf(stderr, "the failing input is in %s\n", name.c_str());
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

Input Mutate(const std::vector<Input>& corpus, std::mt19937& random) {
    Input out = corpus[random() % corpus.size()];
    int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits; ++e) {
        std::size_t at = out.empty() ? 0 : random() % out.size();
        switch (random() % 6) {
            case 0:  // flip a bit
                if (!out.empty()) out[at] ^= std::uint8_t(1u << (random() % 8));
                break;
            case 1:  // set a byte to a telling value
                if (!out.empty()) {
                    static const std::uint8_t kValues[] = {0, 1, 0x7f, 0x80, 0xff, '"', '<', '>', '{', '}', '=', '#'};
                    out[at] = kValues[random() % std::size(kValues)];
                }
                break;
            case 2:  // insert random bytes
                if (out.size() < kMaxInputBytes) {
                    std::size_t n = 1 + random() % 16;
                    for (std::size_t i = 0; i < n; ++i)
                        out.insert(out.begin() + std::ptrdiff_t(at), std::uint8_t(random()));
                }
                break;
            case 3:  // erase a run
                if (!out.empty())
                    out.erase(out.begin() + std::ptrdiff_t(at),
                              out.begin() + std::ptrdiff_t(std::min(out.size(), at + 1 + random() % 32)));
                break;
            case 4:  // truncate
                out.resize(at);
                break;
            default: {  // splice in a piece of another input
                const Input& other = corpus[random() % corpus.size()];
                if (other.empty() || out.size() >= kMaxInputBytes) break;
                std::size_t from = random() % other.size();
                std::size_t n = std::min<std::size_t>(other.size() - from, 1 + random() % 64);
                out.insert(out.begin() + std::ptrdiff_t(at), other.begin() + std::ptrdiff_t(from),
                           other.begin() + std::ptrdiff_t(from + n));
                break;
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 1000;
    unsigned seed = 1;
    std::vector<Input> corpus;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::vector<std::filesystem::path> files;
            if (std::filesystem::is_directory(arg)) {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                    if (entry.is_regular_file()) files.push_back(entry.path());
                }
            } else {
                files.push_back(arg);  // one input, as a crash left it
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                std::ifstream in(file, std::ios::binary);
                corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "no corpus given\n");
        return 2;
    }
    for (int s : {SIGABRT, SIGSEGV, SIGFPE, SIGBUS, SIGILL}) std::signal(s, WriteCrashInput);
    for (const Input& input : corpus) {
        gCurrent = &input;
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::mt19937 random(seed);
    for (long i = 0; i < runs; ++i) {
        Input input = Mutate(corpus, random);
        gCurrent = &input;
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    gCurrent = nullptr;
    std::printf("%zu corpus inputs and %ld variations (seed %u) ran clean\n", corpus.size(), runs, seed);
    return 0;
}
