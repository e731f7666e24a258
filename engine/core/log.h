#pragma once
// The engine log: information, warning and error lines. Every line goes,
// whole, to stderr from the echo level up, to the log file when one is open
// (all levels), and to every active capture (tests read them).
//
// Routine lines are texts a game writes in its normal flow at warning or
// error level (lines that begin with one of the routine texts); they reach
// the file and the captures as usual but are echoed
// only when the echo level is Info (a --verbose run), so a terminal shows
// problems, not the game's chatter.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are not echoed to stderr (they are still captured).
    static void SetEchoLevel(LogLevel level);
    static void SetEcho(bool on);
    // Writes every line to this file from now on, replacing what it held; empty closes it.
    // False (and nothing written) when it cannot be opened.
    static bool SetLogFile(const std::string& path);
    static void SetRoutineTexts(std::vector<std::string> texts);
};

// Records every log line written while it is alive. Captures nest: each one
// sees the lines written during its own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    int Count(std::string_view text) const;  // entries whose text equals text
    bool Contains(std::string_view fragment) const;
    void Clear() { entries_.clear(); }

private:
    friend class Debug;
    std::vector<LogEntry> entries_;
    LogCapture* previous_;
};

}  // namespace fc
