#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace firecity::app {

namespace {

std::string SceneHelp(const SceneChoice& scenes) {
    std::string help = "Scene to start in";
    if (!scenes.defaultScene.empty()) help += " (default: " + scenes.defaultScene + ")";
    for (size_t i = 0; i < scenes.names.size(); ++i) help += (i == 0 ? "; one of: " : ", ") + scenes.names[i];
    return help;
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv, const SceneChoice& scenes) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli{"Fire City: drive the fire engine to burning buildings and put the fires out.", "firecity"};
    cli.add_flag("--headless", o.headless, "Run without a window or sound and print what changes on screen");
    cli.add_flag("--autoplay", o.autoplay, "Hand the controls to the autopilot");
    cli.add_option("--scene", o.scene, SceneHelp(scenes));
    cli.add_option("--frames", o.frames, "Number of frames to run, then exit")->check(CLI::Range(0, 100000000));
    cli.add_option("--seed", o.seed, "Seed of the random generator (the same seed plays the same game)");
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress (default: $XDG_DATA_HOME/firecity)");
    cli.add_option("--dt", o.dt, "Fixed frame time in seconds for headless runs (default 1/60)")
        ->check(CLI::Range(0.001f, 0.25f));
    cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(160, 16384));
    cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(120, 16384));
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_option("--screenshot", o.screenshot, "Render --frames frames, write a PNG of the last one and exit");
    cli.add_flag("--mute", o.mute, "Turn sound off");
    cli.add_flag("--no-ads", o.noAds, "Show no interstitial adverts (rewarded videos stay your choice)");
    cli.add_flag("--verbose", o.verbose, "Print every log line on the terminal, not only warnings and errors");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help() << std::flush;
        result.exitCode = 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "firecity: " << e.what() << "\n"
                  << "Run 'firecity --help' to see the valid flags.\n";
        result.exitCode = 2;
    }
    return result;
}

}  // namespace firecity::app
