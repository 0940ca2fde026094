#include "platform/audio/MusicPiece.h"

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

// TODO(synth): instruments known, notes read.
Status MusicPiece::Validate() const { return Ok(); }

float MusicPiece::Length() const { return 0; }

}  // namespace mw
