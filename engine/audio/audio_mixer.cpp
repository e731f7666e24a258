/*
 * Turns the list of wanted sounds into stereo output. Sync rebuilds voices_ from that list,
 * carrying over the cursor of a voice that still matches and starting a new one at the game's time
 * otherwise; Mix then adds the voices into the output and moves their cursors on. A voice missing
 * from the latest list is dropped, so its sound stops at the next Mix.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace fc {

AudioMixer::AudioMixer(int outputRate) : rate_(std::max(1, outputRate)) {}

std::shared_ptr<const AudioMixer::Samples> AudioMixer::SamplesFor(const AudioClipPtr& clip) {
    auto& entry = samples_[clip.get()];
    if (entry && entry->clip.lock() == clip) return entry;
    // Forget clips that are gone so their addresses can be reused safely.
    std::erase_if(samples_, [](const auto& kv) { return kv.second && kv.second->clip.expired(); });
    auto made = std::make_shared<Samples>();
    made->clip = clip;
    made->channels = clip->channels();
    made->frequency = clip->frequency();
    const std::vector<float>& own = clip->data();
    made->frames = clip->samples();
    // Share the clip's own buffer; the voice holds the clip alive.
    made->data = std::shared_ptr<const std::vector<float>>(clip, &own);
    samples_[clip.get()] = made;
    return made;
}

// Gap in seconds between the voice's cursor and the game's clock. A loop is measured the short way
// round: in a 2 s loop, cursor 1.9 against game time 0.1 differs by 1.8, which becomes 0.2 and
// stays within kResyncSeconds.
float AudioMixer::Drift(const Voice& v, float gameTime) {
    const float length = static_cast<float>(v.samples->frames) / static_cast<float>(v.samples->frequency);
    const float here = static_cast<float>(v.cursor) / static_cast<float>(v.samples->frequency);
    float d = std::fabs(here - gameTime);
    if (v.loop && length > 0.0f) {
        d = std::fmod(d, length);
        d = std::min(d, length - d);
    }
    return d;
}

void AudioMixer::Sync(const std::vector<MixVoice>& wanted) {
    std::vector<Voice> next;
    next.reserve(wanted.size());
    std::vector<bool> taken(voices_.size(), false);
    for (const MixVoice& w : wanted) {
        if (!w.clip || w.clip->samples() <= 0) continue;
        // The voice already playing this sound: same key, same start, nearest in time.
        int best = -1;
        float bestDrift = kResyncSeconds;
        for (size_t i = 0; i < voices_.size(); ++i) {
            const Voice& v = voices_[i];
            // An old voice serves one entry at most, so overlapping plays of one clip under the
            // same key each keep their own cursor.
            if (taken[i] || v.key != w.key || v.clip != w.clip || v.playCount != w.playCount) continue;
            const float d = Drift(v, w.time);
            if (d <= bestDrift) {
                bestDrift = d;
                best = static_cast<int>(i);
            }
        }
        Voice v;
        if (best >= 0) {
            taken[static_cast<size_t>(best)] = true;
            v = voices_[static_cast<size_t>(best)];
        } else {
            v.key = w.key;
            v.clip = w.clip;
            v.samples = SamplesFor(w.clip);
            v.playCount = w.playCount;
            v.cursor = static_cast<double>(w.time) * v.samples->frequency;
        }
        v.volume = w.volume;
        // Mix checks the cursor only against the clip's end, so the step must not be negative.
        v.pitch = std::max(0.0f, w.pitch);
        v.pan = std::clamp(w.pan, -1.0f, 1.0f);
        v.loop = w.loop;
        if (v.loop) v.finished = false;
        next.push_back(std::move(v));
    }
    voices_ = std::move(next);
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (Voice& v : voices_) {
        const Samples& s = *v.samples;
        // A skipped voice's cursor stands still; Sync's drift check is what can later bring it
        // back to the game's time.
        if (v.finished || s.frames <= 0 || v.volume <= 0.0f) continue;
        const std::vector<float>& data = *s.data;
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output moves by
        // 0.5.
        const double step = static_cast<double>(s.frequency) * v.pitch / rate_;
        // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and the centre
        // leaves both full.
        const float left = v.volume * std::min(1.0f, 1.0f - v.pan);
        const float right = v.volume * std::min(1.0f, 1.0f + v.pan);
        // A mono clip feeds both sides; channels past the second are not heard.
        const auto at = [&](int frame, int channel) {
            return data[static_cast<size_t>(frame) * static_cast<size_t>(s.channels) +
                        static_cast<size_t>(std::min(channel, s.channels - 1))];
        };
        for (int i = 0; i < frames; ++i) {
            if (v.cursor >= s.frames) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                v.cursor = std::fmod(v.cursor, static_cast<double>(s.frames));
            }
            const int i0 = static_cast<int>(v.cursor);
            const float frac = static_cast<float>(v.cursor - i0);
            int i1 = i0 + 1;
            // The last frame blends towards the first in a loop; otherwise it is held, which keeps
            // the read inside the buffer.
            if (i1 >= s.frames) i1 = v.loop ? 0 : i0;
            const float l = at(i0, 0) + (at(i1, 0) - at(i0, 0)) * frac;
            const float r = at(i0, 1) + (at(i1, 1) - at(i0, 1)) * frac;
            out[2 * i] += l * left;
            out[2 * i + 1] += r * right;
            v.cursor += step;
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace fc
