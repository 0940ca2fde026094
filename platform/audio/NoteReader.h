#pragma once
// Reads a music track's notes text (the grammar is in MusicPiece.h) into
// notes with their place in beats (quarter notes).
#include <string_view>
#include <vector>

#include "platform/engine/Error.h"

namespace mw {

struct Note {
    float hz = 0;       // 0: a rest
    double start = 0;   // beats from the track's start
    double length = 1;  // beats
};

struct NoteList {
    std::vector<Note> notes;  // rests included, in order
    double beats = 0;         // where the last one ends
};

// A bad note gives "note N 'TEXT': reason" (N counts from 1, bars left out).
Result<NoteList> ReadNotes(std::string_view text);

// Equal temperament, A4 = 440 Hz; semitone 0 is C, octave as in "C4".
float PitchHz(int semitone, int octave);

}  // namespace mw
