#include "app/input_tape.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "app/autopilot/autopilot.h"
#include "engine/platform/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_driver.h"

namespace firecity::app {
namespace {

constexpr const char* kMagic = "firecity-input";
constexpr std::size_t kLongestLine = 1 << 20;  // far beyond any real line; a longer one is damage

// Nine significant digits bring a finite float back bit for bit when strtof reads the text, so a
// replay gets the very values recorded. 0.1f, for one, is written as 0.100000001.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// The whole text has to be the number, so "1.5x" fails. strtof also accepts inf and nan and turns
// an overflow such as 1e99 into infinity; the finite test refuses all of these.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty() || text.size() > 64) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Both bounds are included. A number that does not fit a long long fails in from_chars, and so
// does a leading plus sign or space. When only the range test fails, out already holds the number,
// so callers must go by the result.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, out);
    return first != last && error == std::errc{} && end == last && out >= lo && out <= hi;
}

// Splits at every single space, so two spaces in a row give an empty word and an empty line gives
// one empty word. The result is thus never empty, which lets Next look at the first word without a
// test.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t space = line.find(' ', at);
        words.push_back(line.substr(at, space == std::string::npos ? std::string::npos : space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    return words;
}

std::string Vec2(fc::Vector2 v) {
    return Number(v.x) + "," + Number(v.y);
}

bool ParseVec(const std::string& text, float* out, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t comma = text.find(',', at);
        // A comma must follow each number but the last. With n = 2, "1,2,3" still finds a comma
        // after the 2, both sides are false and it fails; "1" finds none after the first number,
        // both sides are true and it fails too.
        if ((i + 1 < n) == (comma == std::string::npos)) return false;
        if (!ParseFloat(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at), out[i]))
            return false;
        at = comma + 1;
    }
    return true;
}

std::string TouchesText(const std::vector<fc::Touch>& touches) {
    std::string out;
    for (const fc::Touch& t : touches) {
        if (!out.empty()) out += ';';
        out += std::to_string(t.fingerId) + ',' + Vec2(t.position) + ',' + Vec2(t.deltaPosition) + ',' +
               std::to_string(static_cast<int>(t.phase)) + ',' + std::to_string(t.tapCount);
    }
    return out;
}

bool ParseTouches(const std::string& text, std::vector<fc::Touch>& touches) {
    touches.clear();
    if (text.empty()) return true;
    std::stringstream in(text);
    for (std::string one; std::getline(in, one, ';');) {
        float v[7];
        if (!ParseVec(one, v, 7)) return false;
        fc::Touch t;
        // The ranges are tested before the casts, because casting a float too large for an int is
        // undefined. Up to a million a float holds each whole number exactly, so finger ids and
        // tap counts come through the float array unchanged. The phase must lie from 0 to 4.
        if (std::fabs(v[0]) > 1e6f || v[5] < 0 || v[5] > 4 || std::fabs(v[6]) > 1e6f) return false;
        t.fingerId = static_cast<int>(v[0]);
        t.position = {v[1], v[2]};
        t.deltaPosition = {v[3], v[4]};
        t.phase = static_cast<fc::TouchPhase>(static_cast<int>(v[5]));
        t.tapCount = static_cast<int>(v[6]);
        touches.push_back(t);
        if (touches.size() > 64) return false;
    }
    return true;
}

// The objects of a path, in creation order.
std::vector<fc::GameObject*> ObjectsAt(const std::string& path) {
    std::vector<fc::GameObject*> found;
    for (const auto& go : fc::World::Get().objects())
        if (go != nullptr && PathOf(*go) == path) found.push_back(go.get());
    return found;
}

}  // namespace

// Builds the path from the root down, as in "Canvas/Panel/Buy". Siblings may share a name, so a
// path can stand for several objects; the record adds an index to tell them apart.
std::string PathOf(const fc::GameObject& go) {
    const fc::Transform* parent = go.transform().parent();
    return parent == nullptr ? go.name() : PathOf(parent->gameObject()) + "/" + go.name();
}

// Spaces part the words of a line and newlines part the lines, so neither may stand in a text, nor
// may the percent sign that marks an escape: "Buy 50%" becomes "Buy%2050%25". Bytes from 0x80 up
// pass unchanged, which keeps UTF-8 text whole; the unsigned char keeps them from counting as
// below 0x20.
std::string EscapeText(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (c == ' ' || c == '%' || c < 0x20 || c == 0x7f) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string UnescapeText(const std::string& text, bool& ok) {
    std::string out;
    ok = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two hex digits must follow the percent sign. In "%20" the last index is 2 and the size
        // 3, so it passes; "%2" is refused. On a failure the text decoded so far is returned, and
        // only ok tells that it is incomplete.
        if (i + 2 >= text.size() || std::isxdigit(static_cast<unsigned char>(text[i + 1])) == 0 ||
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) == 0) {
            ok = false;
            return out;
        }
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

// A field is left out when its value is the resting one, so keys and mouse buttons appear only
// while held. Unflatten fills the gaps from a fresh InputState; a new member of InputState must be
// added here and in ApplyField, or a replay will not carry it.
InputFields Flatten(const fc::InputState& s) {
    InputFields f;
    if (!s.touches.empty()) f["touches"] = TouchesText(s.touches);
    if (s.touchSupported) f["touchSupported"] = "1";
    if (s.mouse != fc::Vector2{}) f["mouse"] = Vec2(s.mouse);
    if (s.scroll != fc::Vector2{}) f["scroll"] = Vec2(s.scroll);
    for (std::size_t i = 0; i < s.mouseButtons.size(); ++i)
        if (s.mouseButtons[i]) f["mb/" + std::to_string(i)] = "1";
    for (std::size_t i = 0; i < s.keys.size(); ++i)
        if (s.keys[i]) f["key/" + std::to_string(i)] = "1";
    if (s.acceleration != fc::Vector3{0, 0, -1})
        f["accel"] = Number(s.acceleration.x) + "," + Number(s.acceleration.y) + "," + Number(s.acceleration.z);
    // Axis and button sources are written even at zero or not pressed, unlike keys: the entry
    // itself is part of the state, and the restored maps should hold the same sources.
    for (const auto& [name, sources] : s.axes)
        for (const auto& [source, value] : sources)
            f["axis/" + EscapeText(name) + "/" + EscapeText(source)] = Number(value);
    for (const auto& [name, sources] : s.buttons)
        for (const auto& [source, down] : sources)
            f["button/" + EscapeText(name) + "/" + EscapeText(source)] = down ? "1" : "0";
    return f;
}

namespace {

// Splits "axis/<name>/<source>" into its escaped parts.
bool NameAndSource(const std::string& rest, std::string& name, std::string& source) {
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos || rest.find('/', slash + 1) != std::string::npos) return false;
    bool ok1 = false, ok2 = false;
    name = UnescapeText(rest.substr(0, slash), ok1);
    source = UnescapeText(rest.substr(slash + 1), ok2);
    return ok1 && ok2;
}

// Sets one field and returns whether the key is known and the value can be read. The comma
// expressions make an assignment count as true, so it runs only after its parse succeeded. The
// upper bound of size minus one keeps a key or mouse button index inside its array. Flags do not
// fail: whatever is not "1" counts as off.
bool ApplyField(const std::string& key, const std::string& value, fc::InputState& s) {
    float v[3];
    long long index = 0;
    std::string name, source;
    if (key == "touches") return ParseTouches(value, s.touches);
    if (key == "touchSupported") return (s.touchSupported = value == "1"), true;
    if (key == "mouse") return ParseVec(value, v, 2) && ((s.mouse = {v[0], v[1]}), true);
    if (key == "scroll") return ParseVec(value, v, 2) && ((s.scroll = {v[0], v[1]}), true);
    if (key == "accel") return ParseVec(value, v, 3) && ((s.acceleration = {v[0], v[1], v[2]}), true);
    if (key.rfind("mb/", 0) == 0)
        return ParseInt(key.substr(3), 0, static_cast<long long>(s.mouseButtons.size()) - 1, index) &&
               ((s.mouseButtons[static_cast<std::size_t>(index)] = value == "1"), true);
    if (key.rfind("key/", 0) == 0)
        return ParseInt(key.substr(4), 0, static_cast<long long>(s.keys.size()) - 1, index) &&
               ((s.keys[static_cast<std::size_t>(index)] = value == "1"), true);
    if (key.rfind("axis/", 0) == 0)
        return NameAndSource(key.substr(5), name, source) && ParseFloat(value, v[0]) &&
               ((s.axes[name][source] = v[0]), true);
    if (key.rfind("button/", 0) == 0)
        return NameAndSource(key.substr(7), name, source) && ((s.buttons[name][source] = value == "1"), true);
    return false;
}

}  // namespace

// Begins from a fresh state, so a field missing from the map is back at its default; this is all
// that an unset needs. The results can be ignored here because Next has already tried each field
// on a scratch state.
fc::InputState Unflatten(const InputFields& fields) {
    fc::InputState s;
    for (const auto& [key, value] : fields) ApplyField(key, value, s);
    return s;
}

// ---------------------------------------------------------------------------
// Reading

bool TapeReader::Fail(const std::string& why) {
    // Once the error is set, Next refuses to read on, so the first damage found is the one
    // reported. It returns false so that a caller can return it directly.
    error_ = "line " + std::to_string(line_) + ": " + why;
    return false;
}

namespace {

// Only lines that end in a newline are counted, so the count is the number of the last whole line
// read, which the error messages name.
bool GetLine(std::istream& in, std::string& line, int& count) {
    line.clear();
    for (int c; (c = in.get()) != EOF;) {
        if (c == '\n') {
            ++count;
            return true;
        }
        line += static_cast<char>(c);
        if (line.size() > kLongestLine) break;
    }
    // A last line without its newline was cut off while being written: it is
    // not read, and the missing end mark says the rest.
    return false;
}

}  // namespace

// After the first line the entries may come in any order up to "start". Only the seed and the
// scene are required; the screen and the preferences may be absent, but an entry that is unknown
// or malformed refuses the whole record.
bool TapeReader::ReadHeader(TapeHeader& header, std::string& error) {
    std::string line;
    bool seed = false;
    bool scene = false;
    if (!GetLine(in_, line, line_)) {
        error = "it is empty";
        return false;
    }
    const std::vector<std::string> first = Words(line);
    long long version = 0;
    if (first.size() != 2 || first[0] != kMagic || !ParseInt(first[1], 0, 1000000, version)) {
        error = "it is not a Fire City input record (the first line should be \"firecity-input " +
                std::to_string(kTapeVersion) + "\")";
        return false;
    }
    if (version != kTapeVersion) {
        error = "it is a record of format " + std::to_string(version) + "; this game plays format " +
                std::to_string(kTapeVersion);
        return false;
    }
    while (GetLine(in_, line, line_)) {
        const std::vector<std::string> w = Words(line);
        long long n = 0, m = 0, fs = 0;
        float f = 0;
        bool ok = true;
        if (w.size() == 1 && w[0] == "start") {
            if (!seed || !scene) {
                error = "its header has no " + std::string(seed ? "scene" : "seed");
                return false;
            }
            return true;
        }
        if (w.size() == 2 && w[0] == "seed" && ParseInt(w[1], 0, std::numeric_limits<uint32_t>::max(), n)) {
            header.seed = static_cast<uint32_t>(n);
            seed = true;
        } else if (w.size() == 2 && w[0] == "scene") {
            header.scene = UnescapeText(w[1], ok);
            scene = ok;
        } else if (w.size() == 4 && w[0] == "screen" && ParseInt(w[1], 1, 100000, n) && ParseInt(w[2], 1, 100000, m) &&
                   ParseInt(w[3], 0, 1, fs)) {
            header.width = static_cast<int>(n);
            header.height = static_cast<int>(m);
            header.fullscreen = fs == 1;
        } else if (w.size() == 4 && w[0] == "pref" && (w[2] == "i" || w[2] == "f")) {
            fc::PrefStore::Entry entry;
            entry.key = UnescapeText(w[1], ok);
            if (w[2] == "i" && ParseInt(w[3], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n)) {
                entry.value.type = fc::PrefStore::Value::Type::Int;
                entry.value.intValue = static_cast<int>(n);
            } else if (w[2] == "f" && (ParseFloat(w[3], f) || w[3] == "nan" || w[3] == "inf" || w[3] == "-inf")) {
                // ParseFloat takes finite numbers only, yet a stored preference may be something
                // else, so the words nan, inf and -inf are matched by hand.
                entry.value.type = fc::PrefStore::Value::Type::Float;
                entry.value.floatValue = w[3] == "nan"    ? std::numeric_limits<float>::quiet_NaN()
                                         : w[3] == "inf"  ? std::numeric_limits<float>::infinity()
                                         : w[3] == "-inf" ? -std::numeric_limits<float>::infinity()
                                                          : f;
            } else {
                ok = false;
            }
            if (ok) header.prefs.push_back(entry);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "its header cannot be read at line " + std::to_string(line_);
            return false;
        }
    }
    error = "its header is cut off before \"start\"";
    return false;
}

bool TapeReader::Next(TapeItem& item) {
    if (ended_ || !error_.empty()) return false;
    std::string line;
    if (!GetLine(in_, line, line_)) return false;
    if (line.size() > kLongestLine) return Fail("a line longer than any record has");
    const std::vector<std::string> w = Words(line);
    // Clears what an earlier item left behind. The replayer takes an empty field to mean a UI step
    // at a point, so an old path must not linger.
    item = TapeItem{};
    long long n = 0, m = 0;
    bool ok = true;
    // The frame time goes into the world's step as read. One outside 0.0001 to 1 does not count as
    // a frame line and falls through to the failure for unknown items.
    if (w[0] == "frame" && w.size() == 3 && ParseInt(w[1], 0, 100000000, n) && ParseFloat(w[2], item.dt) &&
        item.dt >= 0.0001f && item.dt <= 1.0f) {
        item.kind = TapeItem::Kind::Frame;
        item.frame = static_cast<int>(n);
        return true;
    }
    if (w[0] == "hands" && w.size() == 1) {
        item.kind = TapeItem::Kind::Hands;
        return true;
    }
    if (w[0] == "end" && w.size() == 2 && ParseInt(w[1], 0, 100000000, n)) {
        item.kind = TapeItem::Kind::End;
        item.frame = static_cast<int>(n);
        // Remembered so that running out of lines after the end mark is told apart from a file
        // that was cut off.
        ended_ = true;
        return true;
    }
    // Everything but frame, hands and end starts with the letter of its moment. The size test also
    // guards the second word, read just below.
    if (w[0].size() != 1 || (w[0][0] != 'A' && w[0][0] != 'S' && w[0][0] != 'U') || w.size() < 2)
        return Fail("\"" + EscapeText(line.substr(0, 40)) + "\" is not an item of a record");
    item.moment = w[0][0];
    const std::string& what = w[1];
    if (what == "set" && w.size() == 4) {
        item.kind = TapeItem::Kind::Set;
        item.field = w[2];
        item.value = w[3];
        // The field is tried on a throwaway state, so that a bad value is reported with its line
        // number here and not lost later in Unflatten.
        fc::InputState probe;
        if (!ApplyField(item.field, item.value, probe))
            return Fail("the input field \"" + item.field + "\" cannot be set so");
        return true;
    }
    if (what == "unset" && w.size() == 3) {
        item.kind = TapeItem::Kind::Unset;
        item.field = w[2];
        return true;
    }
    if (what == "ui" && w.size() == 5 && (w[2] == "0" || w[2] == "1")) {
        item.kind = TapeItem::Kind::Ui;
        item.down = w[2] == "1";
        if (w[3] == "@") return Fail("a UI step at a point needs two numbers");
        item.field = UnescapeText(w[3], ok);
        // An empty path is refused because an empty field is how the replayer recognises a step at
        // a point.
        if (!ok || item.field.empty() || !ParseInt(w[4], 0, 1000000, n)) return Fail("a UI step cannot be read");
        item.index = static_cast<int>(n);
        return true;
    }
    if (what == "ui" && w.size() == 6 && (w[2] == "0" || w[2] == "1") && w[3] == "@") {
        item.kind = TapeItem::Kind::Ui;
        item.down = w[2] == "1";
        if (!ParseFloat(w[4], item.point.x) || !ParseFloat(w[5], item.point.y)) return Fail("a UI step cannot be read");
        return true;
    }
    if (what == "say") {
        item.kind = TapeItem::Kind::Say;
        // Skips the six characters of "A say " and decodes the rest, so "A say level%201" gives
        // "level 1". The min keeps a line that stops after "say" from reading past its end; it
        // gives an empty text.
        item.value = UnescapeText(line.substr(std::min(line.size(), std::size_t{6})), ok);
        if (!ok) return Fail("a line of the autopilot cannot be read");
        return true;
    }
    if (what == "screen" && w.size() == 5 && ParseInt(w[2], 1, 100000, n) && ParseInt(w[3], 1, 100000, m) &&
        (w[4] == "0" || w[4] == "1")) {
        item.kind = TapeItem::Kind::Screen;
        item.width = static_cast<int>(n);
        item.height = static_cast<int>(m);
        item.fullscreen = w[4] == "1";
        return true;
    }
    return Fail("\"" + EscapeText(line.substr(0, 40)) + "\" cannot be read");
}

// ---------------------------------------------------------------------------
// Recording

TapeRecorder::TapeRecorder(const std::filesystem::path& file, const TapeHeader& header)
    : out_(file, std::ios::binary | std::ios::trunc),
      width_(header.width),
      height_(header.height),
      fullscreen_(header.fullscreen) {
    Write(std::string(kMagic) + " " + std::to_string(kTapeVersion));
    Write("seed " + std::to_string(header.seed));
    Write("scene " + EscapeText(header.scene));
    Write("screen " + std::to_string(header.width) + " " + std::to_string(header.height) + " " +
          (header.fullscreen ? "1" : "0"));
    for (const auto& entry : header.prefs) {
        const auto& v = entry.value;
        const bool isInt = v.type == fc::PrefStore::Value::Type::Int;
        std::string value = isInt ? std::to_string(v.intValue) : Number(v.floatValue);
        Write("pref " + EscapeText(entry.key) + (isInt ? " i " : " f ") + value);
    }
    Write("start");
    out_.flush();
    // The first moment is compared with a default state, the one Unflatten also starts from, so it
    // writes whatever already differs from it.
    last_ = Flatten(fc::InputState{});
    // UI steps can arrive between two moments, so they wait in pending_ and get the letter of the
    // next moment. The observer holds this recorder's address, which is why the destructor has to
    // remove it.
    fc::UiDriver::SetObserver([this](fc::GameObject* target, fc::Vector2 point, bool down) {
        if (target == nullptr) {
            pending_.push_back(std::string("ui ") + (down ? "1" : "0") + " @ " + Number(point.x) + " " +
                               Number(point.y));
            return;
        }
        const std::string path = PathOf(*target);
        const std::vector<fc::GameObject*> same = ObjectsAt(path);
        // The index counts the objects with this path in creation order: the third "List/Item"
        // gets 2. The replayer looks it up in the same list, so both must go through ObjectsAt.
        int index = 0;
        while (index < static_cast<int>(same.size()) && same[static_cast<std::size_t>(index)] != target) ++index;
        pending_.push_back(std::string("ui ") + (down ? "1" : "0") + " " + EscapeText(path) + " " +
                           std::to_string(index));
    });
}

TapeRecorder::~TapeRecorder() {
    fc::UiDriver::SetObserver(nullptr);
}

void TapeRecorder::Write(const std::string& line) {
    out_ << line << '\n';
}

// Writes the difference to the moment before. Pressing key 32 gives "A set key/32 1", holding it
// gives nothing, and letting go gives "A unset key/32", since Flatten leaves the field out. The
// pending lines follow, in the order they came.
void TapeRecorder::Moment(char moment) {
    const InputFields now = Flatten(fc::Input::CaptureState());
    const std::string tag(1, moment);
    for (const auto& [key, value] : now) {
        const auto it = last_.find(key);
        if (it == last_.end() || it->second != value) Write(tag + " set " + key + " " + value);
    }
    for (const auto& [key, value] : last_)
        if (now.find(key) == now.end()) Write(tag + " unset " + key);
    last_ = now;
    // The screen is compared once a frame, at the moment before the step, with the size last
    // written, which at first is the header's.
    if (moment == 'A' &&
        (fc::Screen::width() != width_ || fc::Screen::height() != height_ || fc::Screen::fullScreen() != fullscreen_)) {
        width_ = fc::Screen::width();
        height_ = fc::Screen::height();
        fullscreen_ = fc::Screen::fullScreen();
        Write("A screen " + std::to_string(width_) + " " + std::to_string(height_) + " " + (fullscreen_ ? "1" : "0"));
    }
    for (const std::string& line : pending_) Write(tag + " " + line);
    pending_.clear();
}

void TapeRecorder::BeforeFrame(float dt) {
    // The frame line has to come before its first moment, because the replayer takes the frame
    // time from it and only then reads the changes.
    Write("frame " + std::to_string(frame_++) + " " + Number(dt));
    Moment('A');
    // Each frame whole on disk: a record of a crash is the one that matters.
    out_.flush();
}

// Held back like a UI step, so the line gets a moment's letter and a replay says it at the same
// point of the frame.
void TapeRecorder::Say(const std::string& line) {
    pending_.push_back("say " + EscapeText(line));
}

void TapeRecorder::End(int frames) {
    // The replayer compares this count with the frames it has played and reports a difference.
    Write("end " + std::to_string(frames));
    out_.flush();
}

// ---------------------------------------------------------------------------
// Replaying

TapeReplayer::TapeReplayer(std::unique_ptr<std::istream> in, std::string name)
    : in_(std::move(in)), name_(std::move(name)), reader_(*in_) {}

bool TapeReplayer::Open(std::string& error) {
    if (!reader_.ReadHeader(header_, error)) {
        error = "the record '" + name_ + "' cannot be replayed: " + error;
        return false;
    }
    return true;
}

// Only the first reason is kept, since later ones may just follow from it. The frame named is the
// one being played, because frame_ moves on only after its first moment went through.
void TapeReplayer::Stop(const std::string& why) {
    if (stopped_) return;
    stopped_ = true;
    problem_ = "the record '" + name_ + "' " + why + "; the replay ends at frame " + std::to_string(frame_);
}

// Makes sure that one item is waiting in next_ without using it up. When the reader gives none,
// either it found damage, or the lines ran out before the end mark, or the end mark was read
// already; only the first two stop the replay with a problem.
bool TapeReplayer::Fill() {
    if (next_) return true;
    if (stopped_) return false;
    TapeItem item;
    if (reader_.Next(item)) {
        next_ = item;
        return true;
    }
    if (!reader_.error().empty()) {
        Stop("breaks at " + reader_.error());
    } else if (!reader_.ended()) {
        Stop("ends at line " + std::to_string(reader_.line()) + " without its end mark (the file is cut off)");
    }
    return false;
}

void TapeReplayer::Moment(char moment) {
    // Frame, hands and end items belong to no moment, so they end the loop whatever letter they
    // hold. An item of another moment stays in next_ until that moment comes.
    while (Fill() && next_->moment == moment && next_->kind != TapeItem::Kind::Frame &&
           next_->kind != TapeItem::Kind::Hands && next_->kind != TapeItem::Kind::End) {
        const TapeItem item = *next_;
        // The item is copied and its place cleared before it is acted on, so that the next Fill
        // reads on instead of finding the same item again.
        next_.reset();
        switch (item.kind) {
            case TapeItem::Kind::Set:
                fields_[item.field] = item.value;
                break;
            case TapeItem::Kind::Unset:
                fields_.erase(item.field);
                break;
            case TapeItem::Kind::Ui: {
                if (item.field.empty()) {
                    fc::UiDriver::QueueStep(nullptr, item.point, item.down);
                    break;
                }
                const std::vector<fc::GameObject*> same = ObjectsAt(item.field);
                // Fewer objects with this path than when recording means that the game has gone
                // another way. It returns before the input is restored, and BeforeFrame then ends
                // the run.
                if (item.index >= static_cast<int>(same.size())) {
                    Stop("clicks \"" + item.field + "\", which the game does not have at that moment");
                    return;
                }
                fc::UiDriver::QueueStep(same[static_cast<std::size_t>(item.index)], {}, item.down);
                break;
            }
            case TapeItem::Kind::Say:
                if (say) say(item.value);
                break;
            case TapeItem::Kind::Screen:
                fc::Screen::SetResolution(item.width, item.height, item.fullscreen);
                break;
            default:
                break;
        }
    }
    // Done at each moment, even when the record has no change for it, so that the input state is
    // the record's again whatever was put into it in between.
    fc::Input::RestoreState(Unflatten(fields_));
}

bool TapeReplayer::BeforeFrame(float& dt) {
    // The size is set before the first step, so that positions in the record refer to the screen
    // they were recorded on.
    if (frame_ == 0) fc::Screen::SetResolution(header_.width, header_.height, header_.fullscreen);
    if (!Fill()) return false;
    if (next_->kind == TapeItem::Kind::End) {
        finished_ = true;
        if (next_->frame != frame_)
            Stop("says it holds " + std::to_string(next_->frame) + " frames but has " + std::to_string(frame_));
        return false;
    }
    // The next item must be this very frame. If an item of the last frame is still waiting because
    // the game never came to its moment, it shows up here and the replay stops, so the two do not
    // drift apart unnoticed.
    if (next_->kind != TapeItem::Kind::Frame || next_->frame != frame_) {
        Stop("no longer matches the game at frame " + std::to_string(frame_) + " (its line " +
             std::to_string(reader_.line()) + " belongs to a moment the game did not reach)");
        return false;
    }
    dt = next_->dt;
    next_.reset();
    Moment('A');
    // The moment may have stopped on damage or an object not found; the step is then not run and
    // the frame not counted.
    if (stopped_) return false;
    ++frame_;
    return true;
}

// ---------------------------------------------------------------------------

std::function<void(const std::string&)> Tape::Say(std::function<void(const std::string&)> say) {
    // A replay says the recorded lines itself, through this function. A recorder instead gets a
    // wrapper that prints each line first and then notes it down.
    if (replayer != nullptr) replayer->say = say;
    if (recorder == nullptr) return say;
    return [say, r = recorder](const std::string& line) {
        say(line);
        r->Say(line);
    };
}

void Tape::Attach(fc::World& world) {
    auto& system = world.System<TapeSystem>();
    system.recorder = recorder;
    system.replayer = replayer;
}

bool Tape::BeforeFrame(float& dt) {
    // Only a replay sets the frame time or ends the run; a recorder notes the time it is given and
    // lets the loop go on.
    if (replayer != nullptr) return replayer->BeforeFrame(dt);
    if (recorder != nullptr) recorder->BeforeFrame(dt);
    return true;
}

void Tape::Finish(int frames) {
    if (recorder != nullptr) recorder->End(frames);
}

void TapeSystem::AfterSceneLoad() {
    if (recorder != nullptr) {
        Autopilot* pilot = fc::FindObjectOfType<Autopilot>();
        // An autopilot that already has a checkpoint was dealt with at an earlier load. A second
        // one would record its moments twice.
        if (pilot == nullptr || pilot->gameObject().GetComponent<TapeCheckpoint>() != nullptr) return;
        recorder->Write("hands");
        pilot->gameObject().AddComponent<TapeCheckpoint>()->reached = [r = recorder](char m) { r->Moment(m); };
    }
    if (replayer != nullptr && replayer->Fill() && replayer->next_->kind == TapeItem::Kind::Hands) {
        replayer->next_.reset();
        fc::GameObject* go = fc::GameObject::Create("Autopilot");
        go->AddComponent<TapeStandIn>();
        go->AddComponent<TapeCheckpoint>()->reached = [r = replayer](char m) { r->Moment(m); };
    }
}

}  // namespace firecity::app
