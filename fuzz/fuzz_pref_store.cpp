// Fuzz target: the preference store opened on a file of any bytes. It must
// open (or set the file aside), read, write and close without crashing, and
// what it writes must read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace {
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/firecity-fuzz-prefs-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::filesystem::path(made != nullptr ? made : "/tmp");
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fc::Debug::SetEcho(false);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::filesystem::path file = Folder() / "prefs.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        fc::PrefStore store(file);
        for (const char* key : {"score", "tutor", "lvl0", "Svalue00", "LevelCurrent0", ""}) {
            (void)store.HasKey(key);
            (void)store.GetInt(key, 7);
            (void)store.GetFloat(key, 7.0f);
        }
        (void)store.Entries();
        store.SetInt("score", 42);
        store.SetFloat("Svalue00", 0.25f);
        if (store.GetInt("score") != 42 || store.GetFloat("Svalue00") != 0.25f) __builtin_trap();
    }
    return 0;
}
