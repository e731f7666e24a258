// Fuzz target: the command line parser on any argument list (the input split
// at NUL bytes). It must refuse or accept, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"firecity"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // What it prints is for people; here only that it returns matters.
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* err = std::cerr.rdbuf(sink.rdbuf());
    const firecity::app::SceneChoice scenes{"GameMenu", {"GameMenu", "MainMenu"}};
    const auto result = firecity::app::ParseOptions(static_cast<int>(args.size()), argv.data(), scenes);
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    if (!result.exitCode) {
        // A run that is accepted holds only values in their ranges.
        const auto& o = result.options;
        if (o.frames < -1 || o.frames > 100000000 || !(o.dt >= 0.001f && o.dt <= 0.25f) || o.width < 160 ||
            o.height < 120)
            __builtin_trap();
    }
    return 0;
}
