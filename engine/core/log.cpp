#include "engine/core/log.h"

#include <cstdio>

namespace fc {
namespace {
LogCapture* g_capture = nullptr;
LogLevel g_echoLevel = LogLevel::Info;
bool g_echo = true;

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
    for (LogCapture* c = g_capture; c != nullptr; c = c->previous_) c->entries_.push_back({level, std::string(text)});
    if (g_echo && level >= g_echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Debug::SetEchoLevel(LogLevel level) {
    g_echoLevel = level;
}
void Debug::SetEcho(bool on) {
    g_echo = on;
}

LogCapture::LogCapture() : previous_(g_capture) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    // Captures end in reverse order of their start; unlink this one wherever it is.
    LogCapture** link = &g_capture;
    while (*link != nullptr && *link != this) link = &(*link)->previous_;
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
