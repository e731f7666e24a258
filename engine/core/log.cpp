/*
 * Sends each log line to the active captures, to stderr and to an optional file, each with its own
 * filter. Debug::Write is the one path: captures get the bare text first, then the echo rules
 * decide about stderr, and an open file takes the line whatever its level. The state is global to
 * the process and has no locking. Captures form a linked list through previous_, newest first, and
 * link and unlink themselves.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace fc {
namespace {
LogCapture* g_capture = nullptr;
LogLevel g_echoLevel = LogLevel::Info;
bool g_echo = true;
std::vector<std::string> g_routine;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) std::fclose(f);
    }
};
std::unique_ptr<std::FILE, FileCloser> g_file;

// One write per line, so lines from another stream sharing the terminal never land inside it.
void WriteLine(std::FILE* to, const std::string& line) {
    // The flush after every line keeps the log complete up to the last line if the program dies.
    std::fwrite(line.data(), 1, line.size(), to);
    std::fflush(to);
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}
}  // namespace

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
    // Every capture in the chain gets its own copy, before any filter, so silencing the echo hides
    // nothing from them.
    for (LogCapture* c = g_capture; c != nullptr; c = c->previous_) c->entries_.push_back({level, std::string(text)});
    // A prefix match: the routine text "Low fuel" covers "Low fuel: 3". An empty routine text
    // would match every line.
    const bool routine = std::any_of(g_routine.begin(), g_routine.end(),
                                     [text](const std::string& r) { return text.substr(0, r.size()) == r; });
    const bool echo = g_echo && level >= g_echoLevel && (!routine || g_echoLevel == LogLevel::Info);
    // Skips building the line when nobody would receive it.
    if (!echo && !g_file) return;
    std::string line = std::string("[") + Prefix(level) + "] ";
    line.append(text);
    line.push_back('\n');
    if (echo) WriteLine(stderr, line);
    if (g_file) WriteLine(g_file.get(), line);
}

bool Debug::SetLogFile(const std::string& path) {
    // The old file is closed before the new one is opened, so a failed open leaves no log file at
    // all.
    g_file.reset();
    if (path.empty()) return true;
    g_file.reset(std::fopen(path.c_str(), "w"));
    return g_file != nullptr;
}

void Debug::SetRoutineTexts(std::vector<std::string> texts) {
    g_routine = std::move(texts);
}

void Debug::SetEchoLevel(LogLevel level) {
    g_echoLevel = level;
}
void Debug::SetEcho(bool on) {
    g_echo = on;
}

// Puts itself at the head of the chain. The chain holds plain pointers, so a capture must stay at
// its address while alive, which is why it cannot be copied.
LogCapture::LogCapture() : previous_(g_capture) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    // Captures end in reverse order of their start; unlink this one wherever it is.
    LogCapture** link = &g_capture;
    while (*link != nullptr && *link != this) link = &(*link)->previous_;
    // link points at whichever pointer leads here, the head or a newer capture's previous_, so one
    // assignment covers both cases.
    if (*link == this) *link = previous_;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_) n += e.text == text ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace fc
