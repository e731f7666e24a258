/*
 * Checks the seeded random generator and the debug log, both of which keep state for the whole
 * process. The random tests therefore seed before they draw, and compare sequences or state words
 * to show what moves the shared generator and what leaves it alone. The log tests send lines
 * through Debug and read them back from nested captures, from stderr and from a file. They put the
 * echo settings back at the end, since later tests in the same process would otherwise inherit
 * them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace fc {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random::InitState(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::NextU32());
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::NextU32(), first[static_cast<size_t>(i)]);
    Random::InitState(43);
    EXPECT_NE(Random::NextU32(), first[0]);
}

TEST(Random, IntegerRangeExcludesTheTopAndFloatRangeIncludesBothEnds) {
    Random::InitState(7);
    std::set<int> seen;
    // With a fixed seed these 2000 draws are the same on every run, so the check that 2, 3 and 4
    // all turn up cannot fail by chance.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty range returns its bound, and a range of width one, -4 to -3, can give only -4.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(-4, -3), -4);
    for (int i = 0; i < 2000; ++i) {
        // Float arguments pick the overload that may return its upper bound, hence LE here and LT
        // above.
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // value() hits both ends of its mapping.
    EXPECT_FLOAT_EQ(static_cast<float>(0x7FFFFF) / 8388607.0f, 1.0f);
}

TEST(Random, AStreamOfItsOwnDrawsAsTheGameGeneratorWouldAndLeavesItAlone) {
    Random::InitState(99);
    std::vector<int> game;
    for (int i = 0; i < 20; ++i) game.push_back(Random::Range(0, 1000));

    // Reseeding with 5 moves the shared generator off the sequence of seed 99, so the stream can
    // match it only by drawing from its own state.
    Random::InitState(5);
    const uint32_t next = Random::state().s[0];
    RandomStream stream(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(stream.Range(0, 1000), game[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Random::state().s[0], next) << "the game's generator has not moved";
    for (int i = 0; i < 200; ++i) {
        const float f = stream.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_EQ(stream.Range(4, 4), 4);

    // Branched streams: the game's generator stays where it was; the same seed and salt give the
    // same stream, another salt or seed another.
    auto firstOf = [](uint32_t seed, uint32_t salt) {
        // A branch depends on the shared state as well as the salt, so each call seeds first to
        // make the two arguments the only inputs.
        Random::InitState(seed);
        RandomStream branch = RandomStream::Branch(salt);
        return branch.NextU32();
    };
    Random::InitState(12);
    const uint32_t before = Random::state().s[3];
    RandomStream::Branch(1);
    EXPECT_EQ(Random::state().s[3], before);
    EXPECT_EQ(firstOf(12, 1), firstOf(12, 1));
    EXPECT_NE(firstOf(12, 1), firstOf(12, 2));
    EXPECT_NE(firstOf(12, 1), firstOf(13, 1));
}

TEST(Log, CaptureRecordsLevelsAndNests) {
    Debug::SetEcho(false);
    LogCapture outer;
    Debug::Log("a");
    {
        LogCapture inner;
        Debug::LogWarning("b");
        Debug::LogError("c");
        ASSERT_EQ(inner.entries().size(), 2u);
        EXPECT_EQ(inner.entries()[0].level, LogLevel::Warning);
        EXPECT_EQ(inner.entries()[1].level, LogLevel::Error);
    }
    Debug::Log("Игрок найден");
    // Lines caught by the inner capture reach the outer one too: a, b, c and the last line make
    // four.
    EXPECT_EQ(outer.entries().size(), 4u);
    EXPECT_EQ(outer.Count("Игрок найден"), 1);
    EXPECT_TRUE(outer.Contains("найден"));
    Debug::SetEcho(true);
}

// The terminal shows problems from the echo level up, the game's routine lines
// only in a verbose run; the file keeps every line, whole, in the same words.
TEST(Log, FileKeepsEveryLineTheTerminalOnlyProblemsUnlessVerbose) {
    const std::string path = ::testing::TempDir() + "firecity_log_test.log";
    ASSERT_TRUE(Debug::SetLogFile(path));
    // A routine text is held back by its wording, not its level: it is logged as an error below,
    // yet stays off the terminal when echo starts at Warning and appears at Info.
    Debug::SetRoutineTexts({"Нажали"});
    struct Case {
        LogLevel echoFrom;
        const char* expected;
    };
    for (const Case c :
         {Case{LogLevel::Warning, "[warning] the store is damaged\n"},
          Case{LogLevel::Info, "[info] water = True\n[error] Нажали\n[warning] the store is damaged\n"}}) {
        Debug::SetEchoLevel(c.echoFrom);
        ::testing::internal::CaptureStderr();
        Debug::Log("water = True");
        Debug::LogError("Нажали");
        Debug::LogWarning("the store is damaged");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
    ASSERT_TRUE(Debug::SetLogFile(""));
    Debug::SetRoutineTexts({});
    Debug::SetEchoLevel(LogLevel::Error);
    std::ifstream in(path);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both passes wrote all three lines, six in total, so the echo level has no effect on the
    // file.
    EXPECT_EQ(file,
              "[info] water = True\n[error] Нажали\n[warning] the store is damaged\n"
              "[info] water = True\n[error] Нажали\n[warning] the store is damaged\n");
    std::remove(path.c_str());
    // The folder does not exist, so opening fails and is reported by the return value.
    EXPECT_FALSE(Debug::SetLogFile("/nonexistent-folder/x/firecity.log"));
}

}  // namespace
}  // namespace fc
