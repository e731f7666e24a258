#pragma once
// Recorded input: every input the game receives, frame by frame, kept in a
// small text file that plays the same game again (--record FILE, --replay
// FILE). A record holds the seed, the first scene, the screen size and the
// progress the game started from, then for each frame its frame time and what
// the players' hands changed: touches, mouse, keys, tilt, the virtual axes and
// buttons, clicks on UI objects (by path), window size changes, and the
// autopilot's own lines.
//
// The hands act at three moments of a frame, and a replay puts the input
// back at the same moments: before the frame (the window's events and hotkeys:
// tag A), and right after the autopilot's Start (S) and Update (U), where a
// stand-in object takes the autopilot's place. What a moment records is the
// whole fed input state as it stands then, written as the fields that changed;
// putting that state back leaves the game's own feeders (pedals, joystick) as
// they were, so the replay reaches the same state as the recorded game.
//
// The format, version 1, one item a line, words separated by one space, text
// with %XX escapes for spaces, '%' and control characters:
//
//   firecity-input 1                 the format and its version
//   seed 7                           header: the game's seed,
//   scene GameMenu                   the scene it starts in,
//   screen 1280 720 0                the window size and fullscreen flag,
//   pref score i 360                 the progress it starts from (i int, f float),
//   start                            end of the header
//   hands                            a scene load put the autopilot (or its stand-in) in
//   frame 0 0.0166666675             frame N begins, with its frame time
//   A set axis/Vertical/autopilot 0.6    a field of the fed input state changed
//   A unset key/22                       ... or went back to nothing
//   U ui 1 HUD/by_auto_btn 0         a UI step: pointer down (1) or up (0) on the
//   U ui 0 @ 640 360                 first object of that path, or at a point
//   U say autopilot: mission 1 won, score 80
//   A screen 1600 900 0              the window was resized
//   end 600                          the record is complete after 600 frames
//
//   TapeRecorder recorder(file, header);   // before the first scene load
//   recorder.BeforeFrame(dt);              // before each world.Step
//   recorder.End(frames);
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace firecity::app {

inline constexpr int kTapeVersion = 1;

struct TapeHeader {
    uint32_t seed = 1;
    std::string scene;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::vector<fc::PrefStore::Entry> prefs;
};

// The fed input state as named fields with text values, and back.
using InputFields = std::map<std::string, std::string>;
InputFields Flatten(const fc::InputState& state);
fc::InputState Unflatten(const InputFields& fields);

// One line of a record's body.
struct TapeItem {
    enum class Kind { Frame, Set, Unset, Ui, Say, Screen, Hands, End };
    Kind kind = Kind::End;
    char moment = 'A';  // A, S or U for the kinds that happen at a moment
    int frame = 0;      // Frame, End
    float dt = 0;       // Frame
    std::string field;  // Set, Unset; Ui: the target's path, empty for a point
    std::string value;  // Set; Say: the text
    bool down = false;  // Ui
    int index = 0;      // Ui: which object of that path, in creation order
    fc::Vector2 point;  // Ui without a target
    int width = 0, height = 0;
    bool fullscreen = false;  // Screen
};

// Reads a record line by line; never throws, whatever the bytes.
class TapeReader {
public:
    explicit TapeReader(std::istream& in) : in_(in) {}
    // False with a message when this is not a record this game can play.
    bool ReadHeader(TapeHeader& header, std::string& error);
    // The next item; false at the end of the file (ended() tells whether the
    // end mark was read) or at a line that cannot be read (error() says why).
    bool Next(TapeItem& item);
    const std::string& error() const { return error_; }
    bool ended() const { return ended_; }
    int line() const { return line_; }

private:
    bool Fail(const std::string& why);
    std::istream& in_;
    std::string error_;
    bool ended_ = false;
    int line_ = 0;
};

std::string EscapeText(const std::string& text);
std::string UnescapeText(const std::string& text, bool& ok);
std::string PathOf(const fc::GameObject& go);

// Writes the record of a run as it is played.
class TapeRecorder {
public:
    TapeRecorder(const std::filesystem::path& file, const TapeHeader& header);
    ~TapeRecorder();
    TapeRecorder(const TapeRecorder&) = delete;
    TapeRecorder& operator=(const TapeRecorder&) = delete;

    bool ok() const { return static_cast<bool>(out_); }
    // Before each frame: what the window and hotkeys fed, and the frame time.
    void BeforeFrame(float dt);
    // The autopilot's line, kept with the moment it was said.
    void Say(const std::string& line);
    void End(int frames);

private:
    friend class TapeSystem;
    void Moment(char moment);
    void Write(const std::string& line);

    std::ofstream out_;
    int frame_ = 0;
    InputFields last_;
    std::vector<std::string> pending_;  // UI steps and lines since the last moment
    int width_, height_;
    bool fullscreen_;
};

// Plays a record back: the game's input comes from it instead of the hands.
class TapeReplayer {
public:
    TapeReplayer(std::unique_ptr<std::istream> in, std::string name);
    // False with a message (header does not match): the run must not start.
    bool Open(std::string& error);
    const TapeHeader& header() const { return header_; }
    // Before each frame: puts its input back and gives its frame time; false
    // when the record is over (finished() says whether it ended whole).
    bool BeforeFrame(float& dt);
    bool finished() const { return finished_; }
    // Why the replay stopped early; empty when it played to its end mark.
    const std::string& problem() const { return problem_; }
    // The autopilot's recorded lines, said again at their moment.
    std::function<void(const std::string&)> say;

private:
    friend class TapeSystem;
    bool Fill();
    void Moment(char moment);
    void Stop(const std::string& why);

    std::unique_ptr<std::istream> in_;
    std::string name_;
    TapeReader reader_;
    TapeHeader header_;
    std::optional<TapeItem> next_;
    InputFields fields_;
    int frame_ = 0;
    bool finished_ = false;
    bool stopped_ = false;
    std::string problem_;
};

// What a runner holds of a record: the recorder, the replayer or neither.
struct Tape {
    TapeRecorder* recorder = nullptr;
    TapeReplayer* replayer = nullptr;
    bool replaying() const { return replayer != nullptr; }
    // The autopilot's line printer, as the autopilot is to use it: its lines
    // are recorded, or said again from the record.
    std::function<void(const std::string&)> Say(std::function<void(const std::string&)> say);
    // Hooks into the world after the autopilot, before the first scene load.
    void Attach(fc::World& world);
    // Before each frame; false when a replay is over.
    bool BeforeFrame(float& dt);
    void Finish(int frames);
};

// Hooks a recorder or a replayer into the world: at each scene load it finds
// the autopilot (recording) or puts a stand-in in its place (replaying), and
// marks the autopilot's moments with a checkpoint component after it.
class TapeSystem : public fc::WorldSystem {
public:
    fc::SystemPhase phase() const override { return fc::SystemPhase::Players; }
    TapeRecorder* recorder = nullptr;
    TapeReplayer* replayer = nullptr;
    void AfterSceneLoad() override;
};

// Runs right after the autopilot on its object: the autopilot's moments.
class TapeCheckpoint : public fc::Component {
public:
    std::function<void(char)> reached;
    void Start() override {
        if (reached) reached('S');
    }
    void Update() override {
        if (reached) reached('U');
    }
};

// Takes the autopilot's place in a replay, so every object after it is made in the same order.
class TapeStandIn : public fc::Component {};

}  // namespace firecity::app
