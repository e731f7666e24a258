#pragma once
// The command line of the firecity program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace firecity::app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    std::string scene;  // the first scene when the flag is not given
    int frames = -1;    // -1: run until the window closes (headless: 600)
    std::optional<uint32_t> seed;
    std::string dataDir;
    float dt = 1.0f / 60.0f;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;
    std::string record;  // write every input of the run to this file
    std::string replay;  // play the input of this record instead of the hands
    bool mute = false;
    bool noAds = false;       // no interstitial adverts
    bool pedestrians = true;  // people on the town's sidewalks (--no-pedestrians leaves them out)
    bool verbose = false;     // every log line on the terminal, not only problems
};

// Frames a headless run lasts when --frames is not given.
constexpr int kHeadlessFrames = 600;
inline int HeadlessFrames(const Options& o) {
    return o.frames >= 0 ? o.frames : kHeadlessFrames;
}

// The scenes --help names: the one a run starts in and every valid one.
struct SceneChoice {
    std::string defaultScene;
    std::vector<std::string> names;
};

// Parses argv; on --help prints the usage and returns 0 through exitCode; on a
// bad flag or value prints what is valid and returns 2. nullopt exitCode: run.
struct ParseResult {
    Options options;
    std::optional<int> exitCode;
};
ParseResult ParseOptions(int argc, char** argv, const SceneChoice& scenes = {});

}  // namespace firecity::app
