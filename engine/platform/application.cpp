/*
 * Answers where saved data goes, which names the product carries, what address was last opened and
 * whether a quit was asked for. The setters and getters meet in one ApplicationState reached
 * through State(), with no lock around it. Quit() only raises a flag, which does nothing until a
 * caller reads quitRequested(). The data path is worked out afresh on each call, so a changed
 * folder name or data directory shows in the next result.
 */
#include "engine/platform/application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace fc {
namespace {

struct ApplicationState {
    std::filesystem::path dataDir;
    std::string lastUrl;
    std::function<void(std::string_view)> urlHandler;
    bool quit = false;
    std::string productName = "Game";
    std::string productFolder = "game";
};

// Built on the first call, so static initialisers in other files can use it whatever order they
// run in.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // Services and some containers run without HOME; the password database still knows.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path Application::persistentDataPath() {
    const ApplicationState& s = State();
    if (!s.dataDir.empty()) return s.dataDir;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        const std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / s.productFolder;
    }
    return HomeDir() / ".local" / "share" / s.productFolder;
}

void Application::SetProductName(std::string displayName, std::string folderName) {
    State().productName = std::move(displayName);
    State().productFolder = std::move(folderName);
}

const std::string& Application::productName() {
    return State().productName;
}

const std::string& Application::productFolder() {
    return State().productFolder;
}

void Application::SetDataDir(std::filesystem::path dir) {
    State().dataDir = std::move(dir);
}

// The address is stored before the handler runs, so a handler that reads lastOpenedUrl() already
// sees the new one.
void Application::OpenURL(std::string_view url) {
    ApplicationState& s = State();
    s.lastUrl = std::string(url);
    if (s.urlHandler) {
        s.urlHandler(url);
    } else {
        Debug::Log("open url: " + s.lastUrl);
    }
}

const std::string& Application::lastOpenedUrl() {
    return State().lastUrl;
}

void Application::SetUrlHandler(std::function<void(std::string_view)> handler) {
    State().urlHandler = std::move(handler);
}

void Application::Quit() {
    State().quit = true;
}

// The data directory, product names and URL handler survive this; only per-run state is cleared.
void Application::Reset() {
    State().quit = false;
    State().lastUrl.clear();
}

bool Application::quitRequested() {
    return State().quit;
}

}  // namespace fc
