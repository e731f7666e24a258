/*
 * Checks the static preference calls together with the application services around them: the data
 * folder, URL opening and quitting. The preference tests write values, then close the store or
 * switch folders, so that later reads depend on what the files kept. Those tests share
 * process-wide state, which the fixture clears after each one by closing the store and dropping
 * the data folder setting. The path test instead swaps environment variables for one scope at a
 * time and compares the resulting folder.
 */
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/application.h"
#include "tests/support/temp_dir.h"

namespace fc {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before anything is set, because the pointer getenv returns may
        // go stale once the environment changes.
        if (const char* old = getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist, so it is removed again. A variable
        // that existed with empty text is put back as empty.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the store lets go of its
        // file while the folder object still exists.
        PlayerPrefs::Close();
        Application::SetDataDir({});
    }
    TempDir folder;
};

TEST_F(PlayerPrefsTest, OpenMakesTheFolderAndValuesOutliveClose) {
    // Neither level exists yet, so Open has to create the parent as well.
    const fs::path dataDir = folder.path() / "nested" / "data";
    PlayerPrefs::Open(dataDir);
    EXPECT_EQ(PlayerPrefs::store().file(), dataDir / "prefs.sqlite3");
    EXPECT_TRUE(fs::is_regular_file(dataDir / "prefs.sqlite3"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelCurrent0"));
    PlayerPrefs::SetInt("LevelCurrent0", 3);
    PlayerPrefs::SetFloat("Svalue12", 0.25f);
    PlayerPrefs::Close();

    PlayerPrefs::Open(dataDir);
    EXPECT_TRUE(PlayerPrefs::HasKey("LevelCurrent0"));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelCurrent0"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("Svalue12"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelEnded0"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("lvl0", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Svalue13", 9.0f), 9.0f);
}

TEST_F(PlayerPrefsTest, OpeningAnotherFolderSwitchesStores) {
    PlayerPrefs::Open(folder.path() / "a");
    PlayerPrefs::SetInt("score", 1);
    // There is no Close in between: Open itself has to leave folder "a", and the third Open must
    // find the 1 there rather than the 2.
    PlayerPrefs::Open(folder.path() / "b");
    EXPECT_FALSE(PlayerPrefs::HasKey("score"));
    PlayerPrefs::SetInt("score", 2);
    PlayerPrefs::Open(folder.path() / "a");
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 1);
}

TEST_F(PlayerPrefsTest, FirstUseOpensInTheApplicationDataFolder) {
    // Makes sure no store is open, so that the SetInt below is the first use and has to open one
    // by itself.
    PlayerPrefs::Close();
    Application::SetDataDir(folder.path() / "game data");
    PlayerPrefs::SetInt("maxkill", 12);
    EXPECT_EQ(PlayerPrefs::store().file(), folder.path() / "game data" / "prefs.sqlite3");
    PlayerPrefs::Close();
    // A separate PrefStore reads the file directly, which shows the value reached the disk and not
    // just the static store.
    EXPECT_EQ(PrefStore(folder.path() / "game data" / "prefs.sqlite3").GetInt("maxkill"), 12);
}

struct DataPathCase {
    const char* what;
    const char* dataDir;  // nullptr: not set
    const char* xdg;      // nullptr: unset
    const char* home;
    const char* expected;
};

TEST(ApplicationTest, PersistentDataPathFollowsFlagThenXdgThenHome) {
    Application::SetProductName("Fire City", "firecity");  // as the game's executable names itself
    // The product's folder name is appended to the XDG and home locations, as in "/xdg/data"
    // giving "/xdg/data/firecity", but not to a folder given by flag.
    const std::vector<DataPathCase> cases = {
        {"the flag wins", "/games/fc", "/xdg", "/home/p", "/games/fc"},
        {"a relative flag is kept as given", "saves", "/xdg", "/home/p", "saves"},
        {"XDG_DATA_HOME", nullptr, "/xdg/data", "/home/p", "/xdg/data/firecity"},
        {"no XDG_DATA_HOME", nullptr, nullptr, "/home/p", "/home/p/.local/share/firecity"},
        {"empty XDG_DATA_HOME", nullptr, "", "/home/p", "/home/p/.local/share/firecity"},
        {"relative XDG_DATA_HOME is ignored", nullptr, "rel/data", "/home/p", "/home/p/.local/share/firecity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        // An empty path means no flag, which lets the environment decide.
        Application::SetDataDir(c.dataDir != nullptr ? fs::path(c.dataDir) : fs::path());
        EXPECT_EQ(Application::persistentDataPath(), fs::path(c.expected));
        Application::SetDataDir({});
        EXPECT_FALSE(Application::persistentDataPath().empty());
    }
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    const ScopedEnv home("HOME", "/home/q");
    Application::SetDataDir("/somewhere");
    Application::SetDataDir({});
    EXPECT_EQ(Application::persistentDataPath(), fs::path("/home/q/.local/share/firecity"));
}

TEST(ApplicationTest, OpenUrlIsRecordedAndLoggedWithoutAHandler) {
    LogCapture log;
    Application::OpenURL("https://example.com/game?id=1");
    EXPECT_EQ(Application::lastOpenedUrl(), "https://example.com/game?id=1");
    EXPECT_EQ(log.Count("open url: https://example.com/game?id=1"), 1);

    std::vector<std::string> opened;
    // The handler holds a reference to the local vector, so it is removed before the vector goes
    // out of scope.
    Application::SetUrlHandler([&](std::string_view url) { opened.emplace_back(url); });
    Application::OpenURL("https://example.com/other");
    Application::SetUrlHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/other"});
    EXPECT_EQ(Application::lastOpenedUrl(), "https://example.com/other");
    // Still the one line from the first call: with a handler set, opening a URL logs nothing.
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST(ApplicationTest, QuitIsRememberedUntilTheNextRun) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    // A quit asked for in one test must not end the next one's game loop.
    Statics::ResetAll();
    EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
}  // namespace fc
