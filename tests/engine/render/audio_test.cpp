/*
 * Checks when sounds start, hold and end by giving sources clips made in memory, stepping the
 * world for some seconds and reading back the playing flag, the position and the list of
 * one-shots. Clip length, pitch and the different pauses decide how long a sound lasts. Listener
 * pause and volume and the settings' mute are static values that act across sources, while volume,
 * mute and pitch belong to a single one.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

class AudioTest : public test::WorldFixture {
protected:
    // A silent clip of the given length at 22050 Hz.
    static AudioClipPtr Clip(float seconds, const char* name = "clip") {
        // Create takes a sample count: 0.5 s gives 0.5 * 22050 = 11025. The cast drops any
        // fraction of a sample.
        return AudioClip::Create(name, static_cast<int>(seconds * 22050.0f), 1, 22050);
    }
    AudioSource* MakeSource(AudioClipPtr clip) {
        auto* s = MakeWith<AudioSource>("snd");
        // With this off, a source from here starts only when a test calls Play.
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
};

TEST_F(AudioTest, ClipLengthComesFromSamplesAndFrequency) {
    const AudioClipPtr c = AudioClip::Create("engine", 44100, 2, 22050);
    // The count is per channel: 44100 / 22050 is 2 s, while the stereo data holds 44100 * 2 =
    // 88200 floats.
    EXPECT_FLOAT_EQ(c->length(), 2.0f);
    EXPECT_EQ(c->data().size(), 88200u);
    // The offset counts stereo frames, not floats: 44095 * 2 + 10 = 88200, so these ten values
    // land in the last five frames.
    EXPECT_TRUE(c->SetData(std::vector<float>(10, 2.0f), 44095));
    EXPECT_FLOAT_EQ(c->data().back(), 1.0f) << "samples clamp to -1..1 and data past the end is dropped";
    // Offset 44100 is one past the last frame, so nothing can be written and the call reports
    // false.
    EXPECT_FALSE(c->SetData({0.5f}, 44100));
    const AudioClipPtr tone = AudioClip::CreateTone("beep", 0.25f, 440.0f);
    EXPECT_NEAR(tone->length(), 0.25f, 1e-3f);
}

TEST_F(AudioTest, ANonLoopingClipStopsAfterItsLengthOverPitch) {
    struct Case {
        float pitch;
        float seconds;
    };
    // Playing time is length over pitch: 0.5 / 2 = 0.25 s and 0.5 / 0.5 = 1 s. The checks fall
    // 0.05 s before and after that moment.
    for (const Case c : {Case{1.0f, 0.5f}, Case{2.0f, 0.25f}, Case{0.5f, 1.0f}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource(Clip(0.5f));
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        StepSeconds(c.seconds - 0.05f);
        EXPECT_TRUE(s->isPlaying());
        StepSeconds(0.1f);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
        Destroy(s->gameObject());
        Step();
    }
}

TEST_F(AudioTest, ALoopingClipPlaysUntilStopped) {
    AudioSource* s = MakeSource(Clip(0.2f));
    s->loop = true;
    s->Play();
    StepSeconds(1.0f);
    EXPECT_TRUE(s->isPlaying());
    // The position wraps at the clip's end; after 1 s it would otherwise have passed 0.2.
    EXPECT_LT(s->time(), 0.2f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SoundKeepsRealTimeWhileTheGameIsPaused) {
    AudioSource* s = MakeSource(Clip(0.3f));
    s->Play();
    // Scaled game time stands still here, yet the 0.3 s clip ends within the 0.5 s stepped.
    Time::setTimeScale(0.0f);
    StepSeconds(0.5f);
    EXPECT_FALSE(s->isPlaying());
    // The listener's pause does hold every clock.
    s->Play();
    AudioListener::pause = true;
    StepSeconds(0.5f);
    // Under the listener's pause a source still counts as playing, unlike after its own Pause.
    EXPECT_TRUE(s->isPlaying());
    AudioListener::pause = false;
}

TEST_F(AudioTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    AudioSource* s = MakeSource(Clip(1.0f));
    s->Play();
    StepSeconds(0.5f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    const float at = s->time();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(s->time(), at);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // Half a second was left when the pause began. The second spent paused does not count, so 0.6
    // s more runs past the end.
    StepSeconds(0.6f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsLayerOverTheSourceAndExpire) {
    // One-shots bring their own clips, so the source needs none.
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(Clip(0.2f, "hit"), 0.5f);
    s->PlayOneShot(Clip(0.6f, "boom"));
    EXPECT_FALSE(s->isPlaying()) << "a source without a clip never plays";
    ASSERT_EQ(s->oneShots().size(), 2u);
    EXPECT_FLOAT_EQ(s->oneShots()[0].volumeScale, 0.5f);
    // After 0.3 s the 0.2 s hit is gone and boom has 0.3 s left, which the later 0.4 s uses up.
    StepSeconds(0.3f);
    ASSERT_EQ(s->oneShots().size(), 1u);
    EXPECT_EQ(s->oneShots()[0].clip->name(), "boom");
    StepSeconds(0.4f);
    EXPECT_TRUE(s->oneShots().empty());
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(log().Contains("null AudioClip"));
}

TEST_F(AudioTest, PlayOnAwakeAndDisabledSources) {
    // The clip goes in through AddComponent because it must be there when the component wakes;
    // MakeSource assigns its clip only afterwards.
    auto* s = Make("music")->AddComponent<AudioSource>(Clip(5.0f));
    EXPECT_TRUE(s->isPlaying()) << "a clip set at creation plays on awake";
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log().Contains("Can not play a disabled audio source"));
}

TEST_F(AudioTest, EffectiveVolumeHonoursMutes) {
    AudioSource* s = MakeSource(Clip(1.0f));
    s->volume = 0.8f;
    AudioListener::volume = 0.5f;
    // Source and listener volumes multiply: 0.8 * 0.5 = 0.4. Either mute then forces the result to
    // 0 without changing those volumes.
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.4f);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.0f);
    s->mute = false;
    AudioSettings::mute = true;
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.0f);
    AudioSettings::mute = false;
}

TEST_F(AudioTest, ClipAtPointRemovesItsObjectWhenDone) {
    AudioSource::PlayClipAtPoint(Clip(0.3f), {1, 2, 3});
    ASSERT_NE(GameObject::Find("One shot audio"), nullptr);
    EXPECT_TRUE(GameObject::Find("One shot audio")->GetComponent<AudioSource>()->isPlaying());
    // The temporary object has to vanish by itself once its 0.3 s clip is over, as the caller gets
    // no use of a pointer to it here.
    StepSeconds(0.4f);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

}  // namespace
}  // namespace fc
