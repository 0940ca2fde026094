/*
 * Turns a track's text into a list of notes in one pass. ReadNotes splits the text at white space,
 * hands the tokens to ReadToken and carries two values along: the length that a note without its
 * own inherits, and the beat where the next one starts. The first token that does not read ends
 * the work with an error, and no partial list is returned.
 */
#include "platform/audio/NoteReader.h"

#include <cmath>
#include <string>

namespace mw {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Semitone of a note letter above C, or -1.
int LetterSemitone(char c) {
    switch (c) {
        case 'C': case 'c': return 0;
        case 'D': case 'd': return 2;
        case 'E': case 'e': return 4;
        case 'F': case 'f': return 5;
        case 'G': case 'g': return 7;
        case 'A': case 'a': return 9;
        case 'B': case 'b': return 11;
        default: return -1;
    }
}

struct Read {
    bool rest = false;
    float hz = 0;
    bool hasLength = false;
    double length = 0;
    std::string problem;  // empty when it read
};

// One note token: PITCH or r, then optionally /N and a dot.
Read ReadToken(std::string_view t) {
    Read r;
    size_t i = 0;
    if (t[0] == 'r' || t[0] == 'R') {
        r.rest = true;
        i = 1;
    } else {
        int semitone = LetterSemitone(t[0]);
        if (semitone < 0) {
            r.problem = "'" + std::string(1, t[0]) + "' is not a note (C D E F G A B, or r for a rest)";
            return r;
        }
        i = 1;
        if (i < t.size() && t[i] == '#') {
            // The result may leave 0 to 11, which PitchHz can take: Cb4 is semitone -1 in octave
            // 4, ten below A4, the same pitch as B3.
            ++semitone;
            ++i;
        } else if (i < t.size() && t[i] == 'b') {
            --semitone;
            ++i;
        }
        if (i >= t.size() || t[i] < '0' || t[i] > '9') {
            r.problem = "the octave is missing (0 to 8, as in C4)";
            return r;
        }
        const int octave = t[i] - '0';
        ++i;
        if (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            r.problem = "the octave is 0 to 8";
            return r;
        }
        if (octave > 8) {
            r.problem = "the octave is 0 to 8";
            return r;
        }
        r.hz = PitchHz(semitone, octave);
    }
    if (i < t.size() && t[i] == '/') {
        ++i;
        // At most three digits are read, so n stays below 1000 and cannot overflow; "/1600" gives
        // 160 and is refused.
        size_t digits = i;
        int n = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - digits < 3) n = n * 10 + (t[i++] - '0');
        if (i == digits || (n != 1 && n != 2 && n != 4 && n != 8 && n != 16)) {
            r.problem = "a length is /1, /2, /4, /8 or /16";
            return r;
        }
        r.hasLength = true;
        // In beats, a quarter note being 1: /8 is 0.5, and with a dot 0.75.
        r.length = 4.0 / n;
        if (i < t.size() && t[i] == '.') {
            r.length *= 1.5;
            ++i;
        }
    }
    if (i < t.size()) {
        if (t[i] == '.' && !r.hasLength)
            r.problem = "a dot follows a length, as in C4/4.";
        else
            r.problem = "unexpected '" + std::string(t.substr(i)) + "' after the note";
    }
    return r;
}

}  // namespace

float PitchHz(int semitone, int octave) {
    // Semitones from A4, A being 9 above C: C4 gives 0 + 0 - 9 = -9, about 261.6 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::pow(2.0, fromA4 / 12.0));
}

Result<NoteList> ReadNotes(std::string_view text) {
    NoteList out;
    double length = 1;  // a quarter until a note says otherwise
    int index = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        // A token runs to the next white space, so it has at least one character, which ReadToken
        // relies on, and a bar must stand apart: "C4|" is an error.
        size_t end = i;
        while (end < text.size() && !IsSpace(text[end])) ++end;
        std::string_view token = text.substr(i, end - i);
        i = end;
        if (token == "|") continue;
        ++index;
        Read r = ReadToken(token);
        if (!r.problem.empty())
            return Fail("note " + std::to_string(index) + " '" + std::string(token) + "': " + r.problem);
        // A dot is carried on as well: after C4/4. a plain D4 also lasts 1.5 beats.
        if (r.hasLength) length = r.length;
        out.notes.push_back(Note{r.rest ? 0.0f : r.hz, out.beats, length});
        out.beats += length;
    }
    return out;
}

}  // namespace mw
