#include "platform/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/NoteReader.h"
#include "platform/audio/Oscillator.h"

namespace mw {
namespace {

constexpr double kRate = Samples::kRate;
constexpr double kFadeOut = 0.005;
// No longer than the shortest attack, so a cut note and the next never add up above either.
constexpr double kCutFade = 0.002;

// An instrument's envelope, its edges at least a few milliseconds long so
// that no note starts or stops with a click.
struct Envelope {
    double attack, decay, sustain, release;
    explicit Envelope(const Instrument& in)
        : attack(std::max(0.002, double(in.attack))), decay(std::max(0.002, double(in.decay))), sustain(in.sustain),
          release(std::max(0.005, double(in.release))) {}

    // Level `t` seconds into a note held for `held` seconds: attack to full,
    // decay to the sustain level, then after the note's length a release
    // from wherever it had got to.
    double At(double t, double held) const {
        if (t < held) return Gate(t);
        const double r = (t - held) / release;
        return r < 1 ? Gate(held) * (1 - r) : 0;
    }

private:
    double Gate(double s) const {
        if (s < attack) return s / attack;
        s -= attack;
        if (s < decay) return 1 - (1 - sustain) * (s / decay);
        return sustain;
    }
};

const Instrument* Find(const MusicPiece& piece, const std::string& name) {
    for (const Instrument& in : piece.instruments)
        if (in.name == name) return &in;
    return nullptr;
}

size_t SampleAt(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }

}  // namespace

Samples RenderMusic(const MusicPiece& piece) {
    Samples out;
    if (!(piece.tempo > 0)) return out;
    const double beat = 60.0 / piece.tempo;
    const size_t length = SampleAt(piece.Length());
    if (length == 0) return out;

    // Everything rings out in a buffer longer than the piece; what passes
    // the end is folded onto the start of a loop, or kept for a piece that ends.
    double longestRelease = 0;
    for (const Instrument& in : piece.instruments) longestRelease = std::max(longestRelease, Envelope(in).release);
    std::vector<float> mix(length + SampleAt(longestRelease) + 1, 0.0f);

    for (size_t t = 0; t < piece.tracks.size(); ++t) {
        const MusicTrack& track = piece.tracks[t];
        const Instrument* in = Find(piece, track.instrument);
        auto notes = ReadNotes(track.notes);
        if (!in || !notes) continue;  // Validate refuses these; nothing to play
        const float gain = in->volume * piece.volume;
        const Envelope envelope(*in);
        const std::vector<Note>& list = notes->notes;
        auto sounding = [&](size_t from) {
            while (from < list.size() && list[from].hz <= 0) ++from;
            return from;
        };
        // A track is one voice, as on a chip: the next note cuts the one
        // before short, so tracks add up to no more than their volumes.
        // A loop's last note gives way to its first one, heard after the join.
        const size_t opening = sounding(0);
        const size_t afterLast = piece.loop && opening < list.size() ? length + SampleAt(list[opening].start * beat)
                                                                      : SIZE_MAX;
        const size_t cut = SampleAt(kCutFade);
        for (size_t n = sounding(0); n < list.size(); n = sounding(n + 1)) {
            const Note& note = list[n];
            const size_t first = SampleAt(note.start * beat);
            const size_t next = sounding(n + 1);
            const size_t cutAt = (next < list.size() ? SampleAt(list[next].start * beat) : afterLast) - first;
            const double held = note.length * beat;
            size_t count = std::min(SampleAt(held + envelope.release), mix.size() - std::min(first, mix.size()));
            if (cutAt < count) count = std::min(count, cutAt + cut);
            Oscillator osc(in->wave, static_cast<uint32_t>(t * 100003u + n));
            for (size_t i = 0; i < count; ++i) {
                float level = static_cast<float>(envelope.At(i / kRate, held)) * gain;
                if (i >= cutAt) level *= 1.0f - static_cast<float>(i - cutAt) / cut;
                mix[first + i] += osc.Next(note.hz, in->duty) * level;
            }
        }
    }

    if (piece.loop) {
        for (size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
        mix.resize(length);
    } else {
        size_t end = mix.size();
        while (end > length && mix[end - 1] == 0.0f) --end;
        mix.resize(end);
        const size_t fade = std::min(end, SampleAt(kFadeOut));
        for (size_t i = 0; i < fade; ++i) mix[end - 1 - i] *= static_cast<float>(i) / fade;
    }
    for (float& v : mix) v = SoftLimit(v);
    out.data = std::move(mix);
    return out;
}

}  // namespace mw
