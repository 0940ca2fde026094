/*
 * Keeps one render per record, keyed by the record's address. On each use the record's parameters
 * are packed into a byte string and compared with those of the last render; a match returns the
 * kept samples, a difference renders again.
 */
#include "platform/audio/SoundBank.h"

#include "platform/audio/EffectSynth.h"
#include "platform/audio/MusicSynth.h"

namespace mw {
namespace {

template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The size goes first so that neighbouring strings cannot run together: "ab", "c" and "a", "bc"
// pack differently.
void Put(std::string& out, const std::string& s) {
    Put(out, s.size());
    out += s;
}

// Every synthesis parameter, wave to seed: they are declared together, of
// one size each, so their bytes are one run.
std::string Params(const SoundEffect& e) {
    const char* first = reinterpret_cast<const char*>(&e.wave);
    const char* end = reinterpret_cast<const char*>(&e.seed) + sizeof e.seed;
    static_assert(sizeof(Wave) == 4 && sizeof(float) == 4 && sizeof(int32_t) == 4);
    return std::string(first, end);
}

std::string Params(const MusicPiece& p) {
    std::string out;
    Put(out, p.tempo);
    Put(out, p.loop);
    Put(out, p.volume);
    for (const Instrument& in : p.instruments) {
        Put(out, in.name);
        Put(out, in.wave);
        Put(out, in.attack);
        Put(out, in.decay);
        Put(out, in.sustain);
        Put(out, in.release);
        Put(out, in.volume);
        Put(out, in.duty);
    }
    for (const MusicTrack& t : p.tracks) {
        Put(out, t.instrument);
        Put(out, t.notes);
    }
    return out;
}

}  // namespace

template <class R>
const Samples& SoundBank::Find(std::unordered_map<const R*, Entry>& map, const R& record, std::string params,
                               Samples (*render)(const R&)) {
    // Creates an empty entry on first use, so null samples mean that nothing was rendered yet.
    Entry& e = map[&record];
    if (e.samples && e.params == params) return *e.samples;
    // The mixer may still be reading the old samples, so they are set aside, not freed;
    // ReleaseRetired frees them later.
    if (e.samples) retired_.push_back(std::move(e.samples));
    e.params = std::move(params);
    e.samples = std::make_unique<Samples>(render(record));
    ++renders_;
    return *e.samples;
}

const Samples& SoundBank::Effect(const SoundEffect& effect) { return Find(effects_, effect, Params(effect), RenderEffect); }

const Samples& SoundBank::Music(const MusicPiece& piece) { return Find(music_, piece, Params(piece), RenderMusic); }

}  // namespace mw
