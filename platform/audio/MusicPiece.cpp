/*
 * Lists the fields of a piece, its instruments and its tracks for the record system, and checks
 * that a piece can be played. Validate goes from the piece's own numbers to its instruments, then
 * to its tracks, and stops at the first fault with the path of the field. The length is tested
 * last, since it needs a good tempo and notes that read.
 */
#include "platform/audio/MusicPiece.h"

#include <algorithm>
#include <string>

#include "platform/audio/NoteReader.h"
#include "platform/audio/ValueText.h"

namespace mw {

void Instrument::Describe(FieldBuilder<Instrument, Instrument>& t) {
    t.Field("name", &Instrument::name);
    t.Field("wave", &Instrument::wave);
    t.Field("attack", &Instrument::attack);
    t.Field("decay", &Instrument::decay);
    t.Field("sustain", &Instrument::sustain);
    t.Field("release", &Instrument::release);
    t.Field("volume", &Instrument::volume);
    t.Field("duty", &Instrument::duty);
}

void MusicTrack::Describe(FieldBuilder<MusicTrack, MusicTrack>& t) {
    t.Field("instrument", &MusicTrack::instrument);
    t.Field("notes", &MusicTrack::notes);
}

MW_DEFINE_RECORD(MusicPiece) {
    t.Field("tempo", &MusicPiece::tempo);
    t.Field("loop", &MusicPiece::loop);
    t.Field("volume", &MusicPiece::volume);
    t.Field("instruments", &MusicPiece::instruments);
    t.Field("tracks", &MusicPiece::tracks);
}

namespace {

// Longer music is a typo (a tempo of 1) that would fill memory when rendered.
constexpr float kLongestSeconds = 300;
// In seconds. Validate also compares a bound with this to decide whether its message says seconds,
// so it has to differ from the bound of 1 on the levels.
constexpr float kLongestEnvelope = 10;

}  // namespace

Status MusicPiece::Validate() const {
    auto at = [&](const std::string& path) { return where + path; };
    // Testing for the good range and negating it refuses NaN too, as these comparisons are false
    // for NaN.
    if (!(tempo > 0 && tempo <= 1000))
        return Fail("tempo must be above 0 and at most 1000 quarter notes a minute (it is " + ValueText(tempo) + ")",
                    at("/tempo"), file);
    if (!(volume >= 0 && volume <= 1))
        return Fail("volume must be 0 to 1 (it is " + ValueText(volume) + ")", at("/volume"), file);
    if (instruments.empty()) return Fail("a piece needs at least one instrument", at("/instruments"), file);
    for (size_t i = 0; i < instruments.size(); ++i) {
        const Instrument& in = instruments[i];
        const std::string path = "/instruments/" + std::to_string(i);
        if (in.name.empty()) return Fail("an instrument needs a name", at(path + "/name"), file);
        // Compares with the earlier instruments only, so a pair is looked at once and the error
        // lands on the later of the two.
        for (size_t j = 0; j < i; ++j)
            if (instruments[j].name == in.name)
                return Fail("two instruments are called '" + in.name + "' (the other is instrument " +
                                std::to_string(j) + ")",
                            at(path + "/name"), file);
        const struct {
            const char* field;
            float value, hi;
        } ranges[] = {{"attack", in.attack, kLongestEnvelope}, {"decay", in.decay, kLongestEnvelope},
                      {"sustain", in.sustain, 1},              {"release", in.release, kLongestEnvelope},
                      {"volume", in.volume, 1},                {"duty", in.duty, 1}};
        for (const auto& r : ranges)
            if (!(r.value >= 0 && r.value <= r.hi))
                return Fail(std::string(r.field) + " must be 0 to " + ValueText(r.hi) +
                                (r.hi == kLongestEnvelope ? " seconds" : "") + " (it is " + ValueText(r.value) + ")",
                            at(path + "/" + r.field), file);
    }
    if (tracks.empty()) return Fail("a piece needs at least one track", at("/tracks"), file);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const MusicTrack& track = tracks[i];
        const std::string path = "/tracks/" + std::to_string(i);
        const bool known = std::any_of(instruments.begin(), instruments.end(),
                                       [&](const Instrument& in) { return in.name == track.instrument; });
        if (!known) {
            std::string names;
            for (const Instrument& in : instruments) names += (names.empty() ? "" : ", ") + in.name;
            return Fail("no instrument '" + track.instrument + "' in this piece (it has " + names + ")",
                        at(path + "/instrument"), file);
        }
        auto notes = ReadNotes(track.notes);
        if (!notes) return Fail(notes.error().message, at(path + "/notes"), file);
        // Rests count as notes here, so "r/1" passes; text that is empty or holds nothing but bars
        // does not.
        if (notes->notes.empty()) return Fail("a track needs at least one note", at(path + "/notes"), file);
    }
    // At tempo 120, 600 beats last 600 * 60 / 120 = 300 seconds and pass, while 602 beats last 301
    // and are refused.
    const float seconds = Length();
    if (seconds > kLongestSeconds)
        return Fail("a piece lasts at most " + ValueText(kLongestSeconds) + " seconds (this one lasts " + ValueText(seconds) + ")",
                    where, file);
    return Ok();
}

float MusicPiece::Length() const {
    // Length can be called on a piece that was not validated; this keeps a tempo of zero, a
    // negative one or NaN out of the division below.
    if (!(tempo > 0)) return 0;
    double beats = 0;
    // Tracks start together, so the longest one sets the length: 4 and 6 beats at tempo 120 give 3
    // seconds. A track whose notes do not read is skipped.
    for (const MusicTrack& track : tracks)
        if (auto notes = ReadNotes(track.notes)) beats = std::max(beats, notes->beats);
    return static_cast<float>(beats * 60.0 / tempo);
}

}  // namespace mw
