/*
 * Checks that RandomSound puts one clip from its list on its audio source at the start and plays
 * it a single time about a second later. Without clips, or without a source, it has to stay silent
 * and do no harm.
 */
#include "game/combat/random_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/random.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {
namespace {

using RandomSoundTest = fc::test::WorldFixture;

TEST_F(RandomSoundTest, LoadsOneOfItsClipsAndPlaysItOnceASecondLater) {
    std::vector<fc::AudioClipPtr> clips;
    for (int n = 0; n < 3; ++n) clips.push_back(fc::AudioClip::CreateTone("thud" + std::to_string(n), 0.5f, 200.0f));

    std::set<fc::AudioClip*> picked;
    // With three clips and even picks, the chance that a given clip never comes up in thirty runs
    // is (2/3) to the power 30, about one in 190,000.
    for (int run = 0; run < 30; ++run) {
        fc::GameObject* go = Make("Body");
        auto* source = go->AddComponent<fc::AudioSource>();
        // Off, so that playCount counts only what RandomSound plays itself.
        source->playOnAwake = false;
        auto* sound = go->AddComponent<RandomSound>();
        sound->snd = source;
        sound->sounds = clips;
        Step();
        ASSERT_NE(source->clip, nullptr);
        EXPECT_NE(std::find(clips.begin(), clips.end(), source->clip), clips.end());
        EXPECT_EQ(source->playCount(), 0u);
        // 0.9 s is just short of the second and 0.9 + 0.2 = 1.1 s just past it. The further second
        // below would show a repeat.
        StepSeconds(0.9f);
        EXPECT_EQ(source->playCount(), 0u) << "run " << run;
        StepSeconds(0.2f);
        EXPECT_EQ(source->playCount(), 1u) << "run " << run;
        StepSeconds(1.0f);
        EXPECT_EQ(source->playCount(), 1u) << "played once only";
        picked.insert(source->clip.get());
        fc::Destroy(*go);
    }
    EXPECT_EQ(picked.size(), clips.size()) << "every clip gets its turn";
}

TEST_F(RandomSoundTest, StaysSilentWithoutClipsOrASource) {
    fc::GameObject* go = Make("Quiet");
    auto* source = go->AddComponent<fc::AudioSource>();
    source->playOnAwake = false;
    go->AddComponent<RandomSound>()->snd = source;
    // The opposite case: a clip but no source. Two seconds take it past the moment of playing,
    // which it has to get through without one.
    auto* unwired = MakeWith<RandomSound>("Unwired");
    unwired->sounds.push_back(fc::AudioClip::CreateTone("beep", 0.2f, 440.0f));
    StepSeconds(2.0f);
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_EQ(source->playCount(), 0u);
}

}  // namespace
}  // namespace firecity::test
