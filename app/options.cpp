/*
 * Turns the command line into a ParseResult: either filled options or an exit code with the text
 * already printed. CLI11 matches the flags and stores plain text and switches directly in the
 * options, while numbers arrive as strings and are converted afterwards by the helpers here, which
 * throw BadValue. ParseOptions catches both CLI11's errors and BadValue, so a bad flag ends as
 * exit code 2 and a help request as 0. The caller must look at the exit code first, since options
 * may be half filled when it is set.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>

namespace firecity::app {
namespace {

// A wrong value is named as given, with what is wrong with it: not a number,
// not whole, not finite, or outside the flag's range.
struct BadValue {
    // Starts with the flag's name; the catch in ParseOptions adds only the program's prefix.
    std::string message;
};

// Stream formatting keeps the bounds short: 0.001 prints as 0.001, where std::to_string would give
// 0.001000.
std::string Shown(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Whole-number flags take plain decimal digits with an optional sign; an
// exponent or a fraction is refused rather than rounded.
long long WholeNumber(const std::string& flag, const std::string& text, long long lo, long long hi) {
    long long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus but not a leading plus, so the plus is stepped over here.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so "1e3" parses as 1 with end at the
    // 'e' and fails this test.
    const bool digitsOnly = first != last && end == last;
    // On overflow from_chars still moves end past all the digits. That tells a number too big for
    // long long, reported as out of range, from one with trailing text, which falls through to the
    // next check.
    if (error == std::errc::result_out_of_range && digitsOnly)
        throw BadValue{flag + ": " + text + " is out of range: " + std::to_string(lo) + " to " + std::to_string(hi)};
    if (error != std::errc{} || !digitsOnly) {
        throw BadValue{flag + ": '" + text + "' is not a whole number; write it in plain digits, such as " +
                       std::to_string(lo <= 1000 && 1000 <= hi ? 1000 : lo)};
    }
    if (value < lo || value > hi)
        throw BadValue{flag + ": " + text + " is out of range: " + std::to_string(lo) + " to " + std::to_string(hi)};
    return value;
}

// Number flags take decimals and exponent forms (0.02, 2e-2); NaN and the
// infinities are refused.
double FiniteNumber(const std::string& flag, const std::string& text, double lo, double hi) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    // The general format also parses "inf" and "nan" without an error, which is why finiteness is
    // tested separately below.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::invalid_argument || end != last || first == last)
        throw BadValue{flag + ": '" + text + "' is not a number"};
    // Must come before the range check: NaN compares false with both bounds and would pass it, and
    // an out-of-range result leaves value at 0.
    if (error == std::errc::result_out_of_range || !std::isfinite(value))
        throw BadValue{flag + ": '" + text + "' is not a finite number; the range is " + Shown(lo) + " to " +
                       Shown(hi)};
    if (value < lo || value > hi)
        throw BadValue{flag + ": " + text + " is out of range: " + Shown(lo) + " to " + Shown(hi)};
    return value;
}

void NotEmpty(const std::string& flag, const std::string& text, const char* what) {
    if (text.empty()) throw BadValue{flag + ": the " + what + " is empty"};
}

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
    // Numbers are taken as text so the helpers above decide what is valid and word the message.
    // CLI11 keeps references to these strings, so they must live until parse has run.
    std::string frames, seed, dt, width, height;
    CLI::App cli{"Fire City: drive the fire engine to burning buildings and put the fires out.", "firecity"};
    cli.add_flag("--headless", o.headless, "Run without a window or sound and print what changes on screen");
    cli.add_flag("--autoplay", o.autoplay, "Hand the controls to the autopilot");
    cli.add_option("--scene", o.scene, SceneHelp(scenes));
    cli.add_option("--frames", frames, "Number of frames to run, then exit (0 to 100000000)")->type_name("N");
    cli.add_option("--seed", seed, "Seed of the random generator (the same seed plays the same game)")->type_name("N");
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress (default: $XDG_DATA_HOME/firecity)");
    cli.add_option("--dt", dt, "Fixed frame time in seconds for headless runs (default 1/60; 0.001 to 0.25)")
        ->type_name("S");
    cli.add_option("--width", width, "Window width in pixels (160 to 16384)")->type_name("W");
    cli.add_option("--height", height, "Window height in pixels (120 to 16384)")->type_name("H");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_option("--screenshot", o.screenshot, "Render --frames frames, write a PNG of the last one and exit");
    cli.add_flag("--mute", o.mute, "Turn sound off");
    cli.add_option("--record", o.record, "Write every input of the run, frame by frame, to this file");
    cli.add_option("--replay", o.replay, "Play the recorded input of this file again (headless or in the window)");
    // The '!' makes the second name a negated flag: --no-pedestrians stores false in the same
    // option.
    cli.add_flag("--pedestrians,!--no-pedestrians", o.pedestrians,
                 "People on the town's sidewalks, who can be run over (on unless --no-pedestrians)");
    cli.add_flag("--no-ads", o.noAds, "Show no interstitial adverts (rewarded videos stay your choice)");
    cli.add_flag("--verbose", o.verbose, "Print every log line on the terminal, not only warnings and errors");
    try {
        cli.parse(argc, argv);
        // count tells a flag that was given from one left out, so --frames 0 is honoured and an
        // absent flag keeps the default in Options.
        if (cli.count("--frames")) o.frames = static_cast<int>(WholeNumber("--frames", frames, 0, 100000000));
        // The upper bound, 4294967295, fits in long long, so the cast loses nothing. Without the
        // flag the seed stays unset and main picks one.
        if (cli.count("--seed"))
            o.seed = static_cast<uint32_t>(WholeNumber("--seed", seed, 0, std::numeric_limits<uint32_t>::max()));
        if (cli.count("--dt")) o.dt = static_cast<float>(FiniteNumber("--dt", dt, 0.001, 0.25));
        if (cli.count("--width")) o.width = static_cast<int>(WholeNumber("--width", width, 160, 16384));
        if (cli.count("--height")) o.height = static_cast<int>(WholeNumber("--height", height, 120, 16384));
        // A folder that does not exist yet is accepted, as main creates it when opening the log.
        // The error_code overloads keep a failed lookup from throwing past the catches below.
        if (cli.count("--data-dir")) {
            NotEmpty("--data-dir", o.dataDir, "folder name");
            std::error_code ec;
            if (std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_directory(o.dataDir, ec))
                throw BadValue{"--data-dir: '" + o.dataDir + "' is a file, not a folder"};
        }
        if (cli.count("--screenshot")) NotEmpty("--screenshot", o.screenshot, "file name");
        if (cli.count("--record")) NotEmpty("--record", o.record, "file name");
        if (cli.count("--replay")) {
            NotEmpty("--replay", o.replay, "file name");
            // A record brings its own seed, scene and hands.
            for (const char* flag : {"--record", "--autoplay", "--seed", "--scene"})
                if (cli.count(flag))
                    throw BadValue{
                        // Wrapped in std::string because comparing two char pointers with == would
                        // compare addresses, not text.
                        std::string(flag) + " cannot go with --replay: the record holds " +
                        (std::string(flag) == "--record" ? "the input already" : "its own seed, scene and hands")};
        }
        // Given empty, the name is checked against the scenes like any other and refused.
        if (!cli.count("--scene")) o.scene = scenes.defaultScene;
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so this handler has to stand first or --help would
        // be reported as an error.
        std::cout << cli.help() << std::flush;
        result.exitCode = 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "firecity: " << e.what() << "\n"
                  << "Run 'firecity --help' to see the valid flags.\n";
        result.exitCode = 2;
    } catch (const BadValue& e) {
        std::cerr << "firecity: " << e.message << "\n"
                  << "Run 'firecity --help' to see the valid flags.\n";
        result.exitCode = 2;
    }
    return result;
}

}  // namespace firecity::app
