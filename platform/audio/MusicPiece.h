#pragma once
// A short piece of music as notes on a few synthesised instruments.
// Rendered to samples by MusicSynth, deterministically.
//
//   {"type": "MusicPiece", "id": "music/alley", "tempo": 96, "loop": true, "volume": 0.35,
//    "instruments": [{"name": "bass", "wave": "triangle", "attack": 0.01, "decay": 0.1,
//                     "sustain": 0.6, "release": 0.08, "volume": 0.8}],
//    "tracks": [{"instrument": "bass", "notes": "C2/4 r/8 C2/8 G1/4 A#1/4 | C2/2 r/2"}]}
//
// Notes: a pitch (C D E F G A B, then # or b, then the octave 0..8) or r for
// a rest, then /N for its length (1 a whole note, 2, 4, 8, 16; a trailing .
// dots it). Without /N a note keeps the length before it (a quarter at first).
// | marks bars and plays nothing.
#include <string>
#include <vector>

#include "platform/audio/SoundEffect.h"
#include "platform/engine/Record.h"

namespace mw {

struct Instrument {
    static constexpr const char* kTypeName = "Instrument";
    std::string name;
    Wave wave = Wave::Square;
    // ADSR: attack, decay and release in seconds, sustain as a level 0..1.
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.05f;
    float volume = 0.5f;  // 0..1
    float duty = 0.5f;    // square waves
    static void Describe(FieldBuilder<Instrument, Instrument>& t);
};

struct MusicTrack {
    static constexpr const char* kTypeName = "MusicTrack";
    std::string instrument;  // an instrument's name
    std::string notes;
    static void Describe(FieldBuilder<MusicTrack, MusicTrack>& t);
};

class MusicPiece : public Record {
    MW_RECORD(MusicPiece, Record)
public:
    float tempo = 120;  // quarter notes a minute
    bool loop = true;   // plays again from the start until stopped
    float volume = 0.4f;
    std::vector<Instrument> instruments;
    std::vector<MusicTrack> tracks;

    // Refuses a track whose instrument is unknown or whose notes do not
    // read, naming the track and the note.
    Status Validate() const override;
    // The longest track's length, in seconds.
    float Length() const;
};

}  // namespace mw
