#pragma once
// Runs the firecity program as a user does, without a display, and collects
// what it prints and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace fc::test {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

inline std::filesystem::path GameBinary() {
    const char* binDir = std::getenv("FC_TEST_BIN_DIR");
    return binDir != nullptr ? std::filesystem::path(binDir) / "app" / "firecity" : std::filesystem::path();
}

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command line and collects its output and status.
inline Outcome RunCommand(const std::string& command) {
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A test of the program with progress in a fresh folder of its own.
class GameProcess : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = GameBinary();
        ASSERT_FALSE(game_.empty()) << "FC_TEST_BIN_DIR names the build folder";
        ASSERT_TRUE(std::filesystem::exists(game_)) << game_;
    }

    // The game with these flags (shell words), progress in data().
    Outcome Firecity(const std::string& flags) {
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + Quote(game_.string()) + " --data-dir " +
                          Quote(data_.path().string()) + " " + flags + " 2>&1");
    }
    const std::filesystem::path& data() const { return data_.path(); }

    std::filesystem::path game_;
    TempDir data_;
};

}  // namespace fc::test
