#pragma once
// The application as the game sees it: where saved data lives, opening web
// pages, and asking to quit. All of it is main-thread state.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/statics.h"

namespace fc {

class Application {
public:
    // The product, as the executable names it before anything else runs: the
    // name people read (the window title) and the folder its data lives in.
    static void SetProductName(std::string displayName, std::string folderName);
    static const std::string& productName();    // "Game" until set
    static const std::string& productFolder();  // "game" until set

    // The folder for data that outlives a run: the folder given to SetDataDir
    // (the --data-dir flag), else $XDG_DATA_HOME/<product folder>, else
    // ~/.local/share/<product folder>. The folder is not created here.
    static std::filesystem::path persistentDataPath();
    // An empty path goes back to the default rules.
    static void SetDataDir(std::filesystem::path dir);

    // Remembers the address and hands it to the installed handler; without
    // one (headless runs) the request only goes to the log.
    static void OpenURL(std::string_view url);
    static const std::string& lastOpenedUrl();
    // The window backend installs a handler that really opens the browser.
    static void SetUrlHandler(std::function<void(std::string_view)> handler);

    static void Quit();
    static bool quitRequested();

    // Forgets a quit request and the last address, as a fresh run starts (between tests).
    static void Reset();
};

inline const bool kApplicationResetRegistered = Statics::OnReset(&Application::Reset);

}  // namespace fc
