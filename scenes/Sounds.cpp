#include "scenes/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

namespace stampede::sounds {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float midiToHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(kSampleRate)), 0.0f);
}

engine::AudioClipPtr clip(std::string name, std::vector<float> samples) {
    auto made = std::make_shared<engine::AudioClip>();
    made->name = std::move(name);
    made->sampleRate = kSampleRate;
    made->lengthSeconds = static_cast<float>(samples.size()) / static_cast<float>(kSampleRate);
    made->samples = std::move(samples);
    return made;
}

// Adds a note: a sine with a little second and third harmonic, a short
// attack and an exponential decay, so it sounds plucked rather than beeped.
void addNote(std::vector<float>& out, float startSeconds, float seconds, float hz, float gain, float decay) {
    const auto first = static_cast<std::size_t>(startSeconds * static_cast<float>(kSampleRate));
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(kSampleRate));
    constexpr float kAttack = 0.01f;
    // The phase turns and the decay falls by a fixed factor each sample, so a
    // whole track costs a few multiplications a sample instead of four
    // transcendental calls: the gameplay music is made while its scene loads.
    const double step = static_cast<double>(kTwoPi) * static_cast<double>(hz) / kSampleRate;
    const double turnCos = std::cos(step);
    const double turnSin = std::sin(step);
    const double fall = std::exp(-static_cast<double>(decay) / kSampleRate);
    const double attackPerSample = 1.0 / (static_cast<double>(kAttack) * kSampleRate);
    double c = 1.0, s = 0.0, decayed = 1.0;
    const std::size_t end = std::min(count, first < out.size() ? out.size() - first : 0);
    for (std::size_t k = 0; k < end; ++k) {
        const double envelope = std::min(1.0, static_cast<double>(k) * attackPerSample) * decayed;
        // sin(2p) = 2 sin p cos p, sin(3p) = 3 sin p - 4 sin^3 p
        const double tone = s + 0.3 * 2.0 * s * c + 0.1 * (3.0 * s - 4.0 * s * s * s);
        out[first + k] += static_cast<float>(static_cast<double>(gain) * envelope * tone);
        const double nextCos = c * turnCos - s * turnSin;
        s = s * turnCos + c * turnSin;
        c = nextCos;
        decayed *= fall;
    }
}

// A low sine whose pitch falls fast: a soft kick or a thud.
void addThump(std::vector<float>& out, float startSeconds, float fromHz, float toHz, float gain,
              float seconds) {
    const auto first = static_cast<std::size_t>(startSeconds * static_cast<float>(kSampleRate));
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(kSampleRate));
    float phase = 0.0f;
    for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(kSampleRate);
        const float hz = toHz + (fromHz - toHz) * std::exp(-t * 30.0f);
        phase += kTwoPi * hz / static_cast<float>(kSampleRate);
        out[first + k] += gain * std::exp(-t * 12.0f / seconds) * std::sin(phase);
    }
}

// Deterministic noise, so every run makes the same sounds.
void addNoiseBurst(std::vector<float>& out, float seconds, float gain, std::uint32_t seed) {
    const auto count =
        std::min(out.size(), static_cast<std::size_t>(seconds * static_cast<float>(kSampleRate)));
    std::uint32_t state = seed;
    float low = 0.0f;
    for (std::size_t k = 0; k < count; ++k) {
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        low += 0.2f * (white - low);  // soften the hiss
        const float t = static_cast<float>(k) / static_cast<float>(kSampleRate);
        out[k] += gain * std::exp(-t * 40.0f) * low;
    }
}

// Keeps the mix below full scale without hard clipping.
void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

struct Song {
    const char* name;
    float beatsPerMinute;
    std::array<int, 4> chordRoots;  // one bar each, MIDI notes
    bool minorThird[4];
    bool kick;
};

// Adds `sound` into `out` from `startSeconds` on, as far as `out` reaches.
void mixAt(std::vector<float>& out, const std::vector<float>& sound, float startSeconds) {
    const auto first = static_cast<std::size_t>(startSeconds * static_cast<float>(kSampleRate));
    if (first >= out.size()) return;
    const std::size_t count = std::min(sound.size(), out.size() - first);
    for (std::size_t k = 0; k < count; ++k) out[first + k] += sound[k];
}

std::vector<float> note(float seconds, float hz, float gain, float decay) {
    std::vector<float> out = silence(seconds);
    addNote(out, 0.0f, seconds, hz, gain, decay);
    return out;
}

// Four bars twice over: a chord pad, a bass note on each beat and an
// arpeggio in eighths; the last bar leads back to the first so it loops.
// A note that sounds more than once is made once and laid down each time,
// and the four bars are made once and laid down twice: the gameplay music
// is made while the first level loads.
engine::AudioClipPtr song(const Song& s) {
    const float beat = 60.0f / s.beatsPerMinute;
    const float bar = beat * 4.0f;
    constexpr int kBars = 8;
    constexpr int kProgression = 4;
    // The last arpeggio note rings on into the next bar.
    std::vector<float> progression = silence(bar * kProgression + beat);
    std::vector<float> kick;
    if (s.kick) {
        kick = silence(0.25f);
        addThump(kick, 0.0f, 140.0f, 50.0f, 0.5f, 0.25f);
    }
    for (int chord = 0; chord < kProgression; ++chord) {
        const int root = s.chordRoots[static_cast<std::size_t>(chord)];
        const int third = root + (s.minorThird[chord] ? 3 : 4);
        const std::array<int, 4> arpeggio{root + 12, third + 12, root + 19, third + 12};
        std::array<std::vector<float>, 4> arpeggioNotes;
        for (std::size_t step = 0; step < arpeggio.size(); ++step)
            arpeggioNotes[step] = note(beat, midiToHz(arpeggio[step]), 0.12f, 6.0f);
        const std::vector<float> bass = note(beat, midiToHz(root - 12), 0.25f, 4.0f);
        const float barStart = static_cast<float>(chord) * bar;
        for (int pitch : {root, third, root + 7})
            addNote(progression, barStart, bar, midiToHz(pitch + 12), 0.08f, 0.8f);
        for (int b = 0; b < 4; ++b) {
            const float at = barStart + static_cast<float>(b) * beat;
            mixAt(progression, bass, at);
            if (s.kick) mixAt(progression, kick, at);
            for (int half = 0; half < 2; ++half) {
                const auto step = static_cast<std::size_t>((b * 2 + half) % 4);
                mixAt(progression, arpeggioNotes[step], at + static_cast<float>(half) * beat / 2.0f);
            }
        }
    }
    std::vector<float> out = silence(bar * kBars);
    for (int repeat = 0; repeat < kBars / kProgression; ++repeat)
        mixAt(out, progression, static_cast<float>(repeat * kProgression) * bar);
    normalise(out, 0.7f);
    return clip(s.name, std::move(out));
}

engine::AudioClipPtr click(int variant) {
    std::vector<float> out = silence(0.08f);
    addNoiseBurst(out, 0.03f, 0.3f, 17u + static_cast<std::uint32_t>(variant));
    addNote(out, 0.0f, 0.08f, midiToHz(84 + variant * 3), 0.5f, 60.0f);
    normalise(out, 0.6f);
    return clip("Click" + std::to_string(variant + 1), std::move(out));
}

engine::AudioClipPtr hit(int variant) {
    std::vector<float> out = silence(0.35f);
    addThump(out, 0.0f, 180.0f - static_cast<float>(variant) * 20.0f, 45.0f, 1.0f, 0.35f);
    addNoiseBurst(out, 0.12f, 0.6f, 101u + static_cast<std::uint32_t>(variant));
    normalise(out, 0.8f);
    return clip("Hit" + std::to_string(variant + 1), std::move(out));
}

// From a soft thud (0) to a hard crunch: the harder, the higher the knock,
// the longer the crunch of noise and the deeper the body under it.
engine::AudioClipPtr impact(int strength) {
    const float hard = static_cast<float>(strength) / 3.0f;
    std::vector<float> out = silence(0.3f + 0.15f * hard);
    addThump(out, 0.0f, 150.0f + 90.0f * hard, 40.0f - 8.0f * hard, 1.0f, 0.3f + 0.15f * hard);
    addNoiseBurst(out, 0.06f + 0.12f * hard, 0.35f + 0.5f * hard,
                  211u + static_cast<std::uint32_t>(strength));
    addNote(out, 0.0f, 0.08f, midiToHz(60 + 7 * strength), 0.15f + 0.1f * hard, 40.0f);
    normalise(out, 0.65f + 0.1f * hard);
    return clip("Impact" + std::to_string(strength + 1), std::move(out));
}

// Rushing air: noise swelling and fading over a rising tone.
engine::AudioClipPtr whoosh() {
    constexpr float kSeconds = 0.45f;
    std::vector<float> out = silence(kSeconds);
    std::uint32_t state = 907u;
    float low = 0.0f;
    for (std::size_t k = 0; k < out.size(); ++k) {
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        const float t = static_cast<float>(k) / static_cast<float>(kSampleRate);
        // The filter opens and closes with the swell.
        const float swell = std::sin(kTwoPi * 0.5f * t / kSeconds);
        low += (0.05f + 0.4f * swell) * (white - low);
        out[k] = swell * swell * low;
    }
    addThump(out, 0.0f, 90.0f, 160.0f, 0.25f, kSeconds);
    normalise(out, 0.6f);
    return clip("Whoosh", std::move(out));
}

// Notes one after another (MIDI, each `beat` long), the last held.
engine::AudioClipPtr phrase(const char* name, const std::vector<int>& notes, float beat, float peak) {
    std::vector<float> out = silence(beat * static_cast<float>(notes.size() + 3));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const float at = beat * static_cast<float>(i);
        addNote(out, at, last ? beat * 4.0f : beat * 1.5f, midiToHz(notes[i]), 0.5f, last ? 1.5f : 5.0f);
        addNote(out, at, last ? beat * 4.0f : beat, midiToHz(notes[i] - 12), 0.25f, last ? 1.5f : 6.0f);
    }
    normalise(out, peak);
    return clip(name, std::move(out));
}

}  // namespace

const std::vector<engine::AudioClipPtr>& impacts() {
    static const std::vector<engine::AudioClipPtr> clips{impact(0), impact(1), impact(2), impact(3)};
    return clips;
}

const engine::AudioClipPtr& charge() {
    static const engine::AudioClipPtr made = whoosh();
    return made;
}

// A rising major arpeggio ending on the octave.
const engine::AudioClipPtr& fanfare() {
    static const engine::AudioClipPtr made = phrase("Fanfare", {60, 64, 67, 72, 67, 72, 76}, 0.12f, 0.7f);
    return made;
}

// Two falling minor steps and a low landing.
const engine::AudioClipPtr& sting() {
    static const engine::AudioClipPtr made = phrase("Sting", {55, 54, 51, 43}, 0.2f, 0.65f);
    return made;
}

const std::vector<engine::AudioClipPtr>& buttonClicks() {
    static const std::vector<engine::AudioClipPtr> clips{click(0), click(1), click(2)};
    return clips;
}

const std::vector<engine::AudioClipPtr>& hits() {
    static const std::vector<engine::AudioClipPtr> clips{hit(0), hit(1), hit(2)};
    return clips;
}

// C major and A minor progressions, calm at 96 beats a minute.
const std::vector<engine::AudioClipPtr>& menuMusic() {
    static const std::vector<engine::AudioClipPtr> tracks{
        song({"MenuTheme1", 96.0f, {48, 43, 45, 41}, {false, false, true, false}, false}),
        song({"MenuTheme2", 90.0f, {45, 41, 48, 43}, {true, false, false, false}, false}),
    };
    return tracks;
}

// Brisker, with a kick on every beat.
const std::vector<engine::AudioClipPtr>& gameplayMusic() {
    static const std::vector<engine::AudioClipPtr> tracks{
        song({"GameTheme1", 128.0f, {50, 46, 48, 45}, {true, false, false, false}, true}),
        song({"GameTheme2", 120.0f, {43, 48, 50, 47}, {false, false, false, true}, true}),
    };
    return tracks;
}

}  // namespace stampede::sounds
