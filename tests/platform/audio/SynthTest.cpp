// The synthesiser: sound records as content, their checks, the notes
// grammar, and what rendering gives (length, level, pitch, filters, loops).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/EffectSynth.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/NoteReader.h"
#include "platform/content/Content.h"
#include "platform/content/FileSource.h"

namespace mw {
namespace {

// Renders sounds in memory and judges the sample arrays by measurement: Peak for range, Rms for
// loudness, PitchAt for frequency. Tests of the content checks pass JSON text through LoadSounds,
// while most rendering tests fill in the record structs directly with Effect and Piece and hand
// them to RenderEffect or RenderMusic. Filter and loop tests render the same sound twice with one
// setting changed and compare the two, so they need no stored audio. The last test walks the real
// content folder instead of records made here. The helpers keep no state between calls.
constexpr float kRate = Samples::kRate;

// Largest distance from zero on either side, so a negative swing counts as much as a positive one.
// An empty buffer gives 0.
float Peak(const Samples& s) {
    float p = 0;
    for (float v : s.data) p = std::max(p, std::fabs(v));
    return p;
}

// Root mean square over the half-open range [from, to), counted in samples. An empty or reversed
// range gives 0, which also keeps the division below away from zero.
float Rms(const Samples& s, size_t from = 0, size_t to = SIZE_MAX) {
    // The default SIZE_MAX becomes the buffer's size here, so calling with no range measures the
    // whole sound.
    to = std::min(to, s.data.size());
    if (to <= from) return 0;
    double sum = 0;
    // Squares are summed in double, because small terms added to a large float total would be lost
    // over a long sound.
    for (size_t i = from; i < to; ++i) sum += double(s.data[i]) * s.data[i];
    return static_cast<float>(std::sqrt(sum / (to - from)));
}

// Pitch heard over [t, t + window): rising zero crossings a second.
float PitchAt(const Samples& s, float t, float window = 0.1f) {
    // The window must lie inside the sound: the loop stops at the end of the data, but the count
    // is still divided by the full window, so a window running past the end would read too low.
    const size_t from = static_cast<size_t>(t * kRate), to = static_cast<size_t>((t + window) * kRate);
    int rises = 0;
    for (size_t i = from + 1; i < to && i < s.data.size(); ++i)
        if (s.data[i - 1] < 0 && s.data[i] >= 0) ++rises;
    // Over 0.1 s one crossing is worth 10 Hz: 44 rises read as 440 Hz, 45 as 450 Hz. Tolerances on
    // the result have to allow for that step.
    return rises / window;
}

// Loads one content file of sound records with the real loader.
Result<std::unique_ptr<Content>> LoadSounds(const std::string& records) {
    // The text goes inside the records array as it stands, so a caller may pass several records
    // with commas between them. Errors then count from /records/0 and start with
    // content/sounds.json.
    MemoryFiles files;
    files.Add("content/sounds.json", "{\"records\": [" + records + "]}");
    return Content::Load(files, "content");
}

// Empty when the records load, so a bad record that is accepted fails the comparison with its
// expected error.
std::string LoadError(const std::string& records) {
    auto loaded = LoadSounds(records);
    return loaded ? "" : loaded.error().ToString();
}

// Lasts 0.5 s: no attack, 0.4 s of sustain and 0.1 s of decay. The expected lengths and measuring
// windows below count on these times; other fields keep the record's defaults.
SoundEffect Effect(Wave wave, float frequency = 440) {
    SoundEffect e;
    e.wave = wave;
    e.frequency = frequency;
    e.attack = 0;
    e.sustain = 0.4f;
    e.decay = 0.1f;
    return e;
}

TEST(SynthTest, NotesReadIntoPitchStartAndLength) {
    // A note without a length takes the one before it: Eb4 lasts an eighth after D#4/8, and c8 a
    // sixteenth after Bb0/16. The bars take no time, and letter case does not matter.
    auto read = ReadNotes("C4/4 D#4/8 Eb4 | r/2. A4/1 | Bb0/16 c8");
    ASSERT_TRUE(read) << read.error().ToString();
    const std::vector<Note>& n = read->notes;
    ASSERT_EQ(n.size(), 7u);
    // Times are in quarter-note beats: /8 is 0.5, /1 is 4, and /2. is 2 * 1.5 = 3. Each start is
    // the sum of the lengths before it. A rest keeps its place in the list with a pitch of 0.
    struct Want {
        float hz;
        double start, length;
    } want[] = {{261.626f, 0, 1},   {311.127f, 1, 0.5}, {311.127f, 1.5, 0.5}, {0, 2, 3},
                {440.0f, 5, 4},     {29.135f, 9, 0.25}, {4186.01f, 9.25, 0.25}};
    for (size_t i = 0; i < n.size(); ++i) {
        SCOPED_TRACE(i);
        // Pitches are written here to a few decimals and need a tolerance; starts and lengths are
        // sums of binary fractions, which double holds exactly.
        EXPECT_NEAR(n[i].hz, want[i].hz, 0.01f);
        EXPECT_DOUBLE_EQ(n[i].start, want[i].start);
        EXPECT_DOUBLE_EQ(n[i].length, want[i].length);
    }
    EXPECT_DOUBLE_EQ(read->beats, 9.5);
    // Bars and blanks alone are no error for the reader. A piece with such a track is refused
    // later, by the record check for at least one note.
    auto empty = ReadNotes("  | \n ");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->notes.empty());
}

TEST(SynthTest, ABadNoteIsNamedByItsNumberAndText) {
    // Notes are numbered from 1 and a lone bar is not counted, so H4 in "C4 | H4" is note 2. Two
    // bars run together are not a separator but a bad note. C10 is reported as an octave out of
    // range, not as C1 with a stray 0.
    const struct {
        const char* notes;
        const char* error;
    } cases[] = {
        {"C4 | H4", "note 2 'H4': 'H' is not a note (C D E F G A B, or r for a rest)"},
        {"C/4", "note 1 'C/4': the octave is missing (0 to 8, as in C4)"},
        {"C4 C9", "note 2 'C9': the octave is 0 to 8"},
        {"C10", "note 1 'C10': the octave is 0 to 8"},
        {"C4/3", "note 1 'C4/3': a length is /1, /2, /4, /8 or /16"},
        {"r/", "note 1 'r/': a length is /1, /2, /4, /8 or /16"},
        {"C4.", "note 1 'C4.': a dot follows a length, as in C4/4."},
        {"C4/4x", "note 1 'C4/4x': unexpected 'x' after the note"},
        {"C4 ||", "note 2 '||': '|' is not a note (C D E F G A B, or r for a rest)"},
    };
    for (const auto& c : cases) {
        auto read = ReadNotes(c.notes);
        // Stops here if the text was accepted, since there would be no error to read on the next
        // line.
        ASSERT_FALSE(read) << c.notes;
        EXPECT_EQ(read.error().message, c.error);
    }
}

TEST(SynthTest, RecordsOutOfRangeAreRefusedWithTheField) {
    // Range errors point at the field, while errors about several fields together point at the
    // record: sustain 8 and decay 4 are each allowed, but their sum of 12 is not. Tracks are
    // counted from 0 in the path and notes from 1 in the message. In the last case two whole notes
    // are 8 beats, and at tempo 1 a beat takes 60 s, giving 480 s.
    const struct {
        const char* record;
        const char* error;
    } cases[] = {
        {R"({"type": "SoundEffect", "id": "sfx/a", "frequency": 0})",
         "/records/0/frequency: frequency must be above 0 and at most 11025 Hz (it is 0)"},
        {R"({"type": "SoundEffect", "id": "sfx/a", "frequency": 12000})",
         "/records/0/frequency: frequency must be above 0 and at most 11025 Hz (it is 12000)"},
        {R"({"type": "SoundEffect", "id": "sfx/a", "decay": -0.1})",
         "/records/0/decay: decay must be 0 to 10 seconds (it is -0.1)"},
        {R"({"type": "SoundEffect", "id": "sfx/a", "duty": 1.5})", "/records/0/duty: duty must be 0 to 1 (it is 1.5)"},
        {R"({"type": "SoundEffect", "id": "sfx/a", "volume": 2})", "/records/0/volume: volume must be 0 to 1 (it is 2)"},
        {R"({"type": "SoundEffect", "id": "sfx/a", "attack": 0, "sustain": 0, "decay": 0})",
         "/records/0: a sound needs a length: attack, sustain or decay above 0"},
        {R"({"type": "SoundEffect", "id": "sfx/a", "sustain": 8, "decay": 4})",
         "/records/0: attack, sustain and decay together last at most 10 seconds (they are 12)"},
        {R"({"type": "SoundEffect", "id": "sfx/a", "frequency": 200, "minFrequency": 300})",
         "/records/0/minFrequency: minFrequency must be below frequency, or the sound stops before it starts"},
        {R"({"type": "SoundEffect", "id": "sfx/a", "lowPassSweep": -1})",
         "/records/0/lowPassSweep: lowPassSweep must be 0 to 1000 (a factor a second) (it is -1)"},
        {R"({"type": "MusicPiece", "id": "music/a", "tempo": 0, "instruments": [{"name": "i"}],
             "tracks": [{"instrument": "i", "notes": "C4"}]})",
         "/records/0/tempo: tempo must be above 0 and at most 1000 quarter notes a minute (it is 0)"},
        {R"({"type": "MusicPiece", "id": "music/a", "instruments": [{"name": "i"}], "tracks": []})",
         "/records/0/tracks: a piece needs at least one track"},
        {R"({"type": "MusicPiece", "id": "music/a", "instruments": [{"name": "bass"}, {"name": "lead"}],
             "tracks": [{"instrument": "bass", "notes": "C2"}, {"instrument": "leed", "notes": "C4"}]})",
         "/records/0/tracks/1/instrument: no instrument 'leed' in this piece (it has bass, lead)"},
        {R"({"type": "MusicPiece", "id": "music/a", "instruments": [{"name": "i"}],
             "tracks": [{"instrument": "i", "notes": "C4"}, {"instrument": "i", "notes": "C4 D4/8 H4"}]})",
         "/records/0/tracks/1/notes: note 3 'H4': 'H' is not a note (C D E F G A B, or r for a rest)"},
        {R"({"type": "MusicPiece", "id": "music/a", "instruments": [{"name": "i"}],
             "tracks": [{"instrument": "i", "notes": " | "}]})",
         "/records/0/tracks/0/notes: a track needs at least one note"},
        {R"({"type": "MusicPiece", "id": "music/a", "instruments": [{"name": "i"}, {"name": "i"}],
             "tracks": [{"instrument": "i", "notes": "C4"}]})",
         "/records/0/instruments/1/name: two instruments are called 'i' (the other is instrument 0)"},
        {R"({"type": "MusicPiece", "id": "music/a", "instruments": [{"name": "i", "sustain": 1.2}],
             "tracks": [{"instrument": "i", "notes": "C4"}]})",
         "/records/0/instruments/0/sustain: sustain must be 0 to 1 (it is 1.2)"},
        {R"({"type": "MusicPiece", "id": "music/a", "instruments": [{"name": "i", "release": -1}],
             "tracks": [{"instrument": "i", "notes": "C4"}]})",
         "/records/0/instruments/0/release: release must be 0 to 10 seconds (it is -1)"},
        {R"({"type": "MusicPiece", "id": "music/a", "tempo": 1, "instruments": [{"name": "i"}],
             "tracks": [{"instrument": "i", "notes": "C4/1 C4/1"}]})",
         "/records/0: a piece lasts at most 300 seconds (this one lasts 480)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadError(c.record), std::string("content/sounds.json: ") + c.error) << c.record;

    // The counterpart to the table: two valid records in one file must both load. The first track
    // has only 4 beats, so a length of 3 s shows that the longest track decides and that tracks
    // are not added up.
    auto good = LoadSounds(R"({"type": "SoundEffect", "id": "sfx/blip", "wave": "sine", "frequency": 880},
        {"type": "MusicPiece", "id": "music/a", "tempo": 120, "instruments": [{"name": "i", "wave": "triangle"}],
         "tracks": [{"instrument": "i", "notes": "C4/4 D4/8 E4/8 | r/2"}, {"instrument": "i", "notes": "C3/1 G2/2"}]})");
    ASSERT_TRUE(good) << good.error().ToString();
    const MusicPiece* piece = (*good)->Get<MusicPiece>("music/a");
    ASSERT_TRUE(piece);
    // The longer track: a whole and a half note, 6 beats at 2 a second.
    EXPECT_FLOAT_EQ(piece->Length(), 3.0f);
    ASSERT_TRUE((*good)->Get<SoundEffect>("sfx/blip"));
}

TEST(SynthTest, TheSameRecordGivesTheSameSamples) {
    // Noise with slide, filter and phaser all switched on, so that anything one render left behind
    // for the next would show up as a difference in the samples.
    SoundEffect e = Effect(Wave::Noise, 900);
    e.slide = -2;
    e.lowPass = 3000;
    e.lowPassSweep = 0.5f;
    e.resonance = 0.5f;
    e.phaserOffset = 2;
    e.phaserSweep = 5;
    e.seed = 7;
    const Samples a = RenderEffect(e), b = RenderEffect(e);
    EXPECT_EQ(a.data, b.data);
    // Nothing but the seed changes, so a difference can come from nowhere else.
    e.seed = 8;
    EXPECT_NE(RenderEffect(e).data, a.data) << "the seed picks the noise";

    MusicPiece piece;
    // Noise in music has to repeat as well, across several notes and a rest.
    piece.instruments.push_back(Instrument{.name = "hat", .wave = Wave::Noise});
    piece.tracks.push_back(MusicTrack{.instrument = "hat", .notes = "C6/8 C6 C6 r C6"});
    EXPECT_EQ(RenderMusic(piece).data, RenderMusic(piece).data);
}

TEST(SynthTest, EveryKindOfEffectLastsItsLengthStaysInRangeAndIsHeard) {
    struct Case {
        const char* name;
        SoundEffect effect;
        float seconds;  // expected length
    };
    std::vector<Case> cases;
    // These five share one name; the trace in the loop below adds the wave to tell them apart.
    for (Wave w : {Wave::Square, Wave::Sawtooth, Wave::Sine, Wave::Triangle, Wave::Noise})
        cases.push_back({"a wave", Effect(w), 0.5f});
    {
        SoundEffect e = Effect(Wave::Square, 800);
        e.slide = -4;  // two octaves down in half a second reaches 200 Hz
        e.minFrequency = 200;
        // Without the pitch floor this would last 2.1 s, so the expected 0.5 s shows that reaching
        // minFrequency ends the sound.
        e.sustain = 2;
        cases.push_back({"slide to minFrequency", e, 0.5f});
    }
    {
        SoundEffect e = Effect(Wave::Square, 300);
        e.slide = 3;
        // Starting over every 0.1 s must not stretch or restart the sound as a whole: it still
        // ends at 0.5 s.
        e.repeat = 0.1f;
        e.dutySweep = -1;
        cases.push_back({"repeat", e, 0.5f});
    }
    {
        SoundEffect e = Effect(Wave::Sawtooth, 1200);
        e.lowPass = 800;
        // The sweep is a factor a second: after 0.5 s the cutoff is 800 * sqrt(0.2), about 358 Hz.
        // High resonance on a moving filter must still stay in range.
        e.lowPassSweep = 0.2f;
        e.resonance = 0.9f;
        e.highPass = 100;
        e.highPassSweep = 3;
        cases.push_back({"filters", e, 0.5f});
    }
    {
        SoundEffect e = Effect(Wave::Square, 600);
        // A factor on the frequency: after 0.1 s the pitch moves from 600 to 900 Hz, with the
        // vibrato around it.
        e.arpeggio = 1.5f;
        e.arpeggioTime = 0.1f;
        e.vibratoDepth = 0.05f;
        e.vibratoSpeed = 8;
        cases.push_back({"arpeggio and vibrato", e, 0.5f});
    }
    {
        // As loud as the record allows: the limiter keeps it inside -1..1.
        SoundEffect e = Effect(Wave::Square, 100);
        e.volume = 1;
        e.punch = 1;
        e.phaserOffset = 1;
        // Adds to the usual 0.5 s, hence the 0.55 expected.
        e.attack = 0.05f;
        cases.push_back({"loudest", e, 0.55f});
    }
    for (const Case& c : cases) {
        // The wave's number is used as an index, so the name table has to list the waves in the
        // order of their values.
        SCOPED_TRACE(std::string(c.name) + " " + EnumNames<Wave>::values[static_cast<int>(c.effect.wave)].first);
        const Samples s = RenderEffect(c.effect);
        // One and a half samples of slack for rounding times to whole samples.
        EXPECT_NEAR(s.Seconds(), c.seconds, 1.5f / kRate);
        EXPECT_LE(Peak(s), 1.0f);
        EXPECT_GT(Rms(s), 0.05f);
        // It fades out: the last sample is silence.
        ASSERT_FALSE(s.data.empty());
        // Exactly zero, not just small: a sound cut off at any other value ends in a click.
        EXPECT_EQ(s.data.back(), 0.0f);
    }
}

TEST(SynthTest, PitchFollowsFrequencySlideArpeggioAndRepeat) {
    // A 0 leaves that feature off. Slides are in octaves a second and their windows are centred on
    // the time checked: 0.95 to 1.05 s is centred on 1 s, one octave away. In the repeat case the
    // centre is 0.55 s, 0.05 s after the restart, so 2 * 0.05 = 0.1 octave; without the restart it
    // would be 1.1 octaves.
    const struct {
        const char* name;
        float slide, arpeggio, arpeggioTime, repeat;
        float at, hz;  // the pitch heard from `at` seconds, over 0.1 s
    } cases[] = {
        {"held", 0, 0, 0, 0, 0.1f, 440},
        {"one octave a second up", 1, 0, 0, 0, 0.95f, 440 * std::exp2(1.0f)},
        {"one octave a second down", -1, 0, 0, 0, 0.95f, 440 / std::exp2(1.0f)},
        {"arpeggio doubles after 0.2 s", 0, 2, 0.2f, 0, 0.3f, 880},
        {"before the arpeggio", 0, 2, 0.2f, 0, 0.05f, 440},
        {"repeat starts the slide over", 2, 0, 0, 0.5f, 0.5f, 440 * std::exp2(0.1f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundEffect e = Effect(Wave::Sine, 440);
        // Keeps the sound at its sustain through the latest window, which ends at 1.05 s. With
        // Effect's 0.4 s, three of the windows would begin at or after the end.
        e.sustain = 1.2f;
        e.slide = c.slide;
        e.arpeggio = c.arpeggio;
        e.arpeggioTime = c.arpeggioTime;
        e.repeat = c.repeat;
        // At 440 Hz 4% is 17.6 Hz, enough for one crossing too many or too few. At 220 Hz it is
        // 8.8 Hz, less than PitchAt's step of 10, so the count has to be exactly 22.
        EXPECT_NEAR(PitchAt(RenderEffect(e), c.at), c.hz, c.hz * 0.04f);
    }
}

TEST(SynthTest, FiltersTakeOutWhatLiesBeyondTheirCutoff) {
    // The lowest part of a 3000 Hz sawtooth is 3000 Hz itself, so all of it lies above the 300 Hz
    // cutoff.
    const SoundEffect plainHigh = Effect(Wave::Sawtooth, 3000);
    SoundEffect lowPassed = plainHigh;
    lowPassed.lowPass = 300;
    EXPECT_LT(Rms(RenderEffect(lowPassed)), Rms(RenderEffect(plainHigh)) * 0.25f);

    // A sine has no overtones; those of a richer wave could lie above 2000 Hz and pass the filter.
    const SoundEffect plainLow = Effect(Wave::Sine, 100);
    SoundEffect highPassed = plainLow;
    highPassed.highPass = 2000;
    EXPECT_LT(Rms(RenderEffect(highPassed)), Rms(RenderEffect(plainLow)) * 0.05f);

    // Sweeping the low-pass open lets the sound through again.
    SoundEffect opening = lowPassed;
    // The cutoff grows as 300 * 100^t: below 380 Hz during the first 0.05 s, but about 1500 to
    // 1900 Hz between 0.35 and 0.4 s.
    opening.lowPassSweep = 100;
    const Samples s = RenderEffect(opening);
    // The later slice ends at 0.4 s, just before the decay would lower the level. Multiplying
    // before dividing matters, as 7 / 10 in whole numbers is 0.
    EXPECT_GT(Rms(s, s.data.size() * 7 / 10, s.data.size() * 8 / 10), Rms(s, 0, s.data.size() / 10) * 3);
}

// Two tracks of 4 beats each, 2 s at tempo 120. The loop flag is the one thing that differs
// between calls, so the two renders can be compared sample by sample.
MusicPiece Piece(bool loop) {
    MusicPiece piece;
    piece.tempo = 120;
    piece.loop = loop;
    piece.instruments.push_back(
        Instrument{.name = "lead", .wave = Wave::Sine, .attack = 0, .release = 0.3f, .volume = 0.8f});
    // Plays from beat 0, where the lead rests, so the folded tail lands on top of sounding music.
    piece.instruments.push_back(Instrument{.name = "bass", .wave = Wave::Square, .volume = 0.4f, .duty = 0.25f});
    // The lead is held to the very end, so its release rings past it, into the rest it starts with.
    piece.tracks.push_back(MusicTrack{.instrument = "lead", .notes = "r/4 C5/8 E5/8 | A5/2"});
    piece.tracks.push_back(MusicTrack{.instrument = "bass", .notes = "A2/2 r/4 E2/4"});
    return piece;
}

TEST(SynthTest, ALoopFoldsItsTailOntoItsStartSoTheJoinIsSmooth) {
    const MusicPiece piece = Piece(true);
    const Samples s = RenderMusic(piece);
    // A loop has exactly the length of its beats; the release adds no samples at the end.
    ASSERT_EQ(s.data.size(), static_cast<size_t>(std::llround(2.0 * kRate)));  // 4 beats at 120
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_GT(Rms(s), 0.05f);
    // From the last sample to the first is no bigger a step than the music
    // takes between neighbours anywhere inside it.
    float largest = 0;
    for (size_t i = 1; i < s.data.size(); ++i) largest = std::max(largest, std::fabs(s.data[i] - s.data[i - 1]));
    EXPECT_LE(std::fabs(s.data.front() - s.data.back()), largest);

    // Played once, the piece rings out after its last beat and ends in silence.
    const Samples once = RenderMusic(Piece(false));
    // 2 s of beats and the lead's 0.3 s release.
    EXPECT_NEAR(once.Seconds(), 2.3f, 0.01f);
    EXPECT_EQ(once.data.back(), 0.0f);
    // The loop hears the last note's release over its start, and only there.
    Samples fold;
    // Both renders play the same notes here, so subtracting one from the other leaves just the
    // folded release.
    for (size_t i = 0; i < static_cast<size_t>(0.1 * kRate); ++i) fold.data.push_back(s.data[i] - once.data[i]);
    EXPECT_GT(Rms(fold), 0.1f);
    // Begins after the 0.3 s release has died away and stops short of the end. Outside the fold
    // the samples must be identical, not merely close.
    for (size_t i = static_cast<size_t>(0.35 * kRate); i < static_cast<size_t>(1.9 * kRate); ++i)
        ASSERT_EQ(s.data[i], once.data[i]) << i;
}

TEST(SynthTest, ATrackPlaysOneNoteAtATimeAndManyLoudTracksAreLimitedNotClipped) {
    // Long releases do not pile up: each note cuts the one before it short.
    MusicPiece run;
    // One full-level sine at this volume peaks at 0.5. With releases of 1 s after sixteenth notes,
    // overlapping notes would add up to more.
    run.volume = 0.5f;
    run.instruments.push_back(Instrument{.name = "bell", .wave = Wave::Sine, .attack = 0, .release = 1, .volume = 1});
    run.tracks.push_back(MusicTrack{.instrument = "bell", .notes = "A4/16 C5 E5 A5 E5 C5 A4 E4 A4/2"});
    EXPECT_LE(Peak(RenderMusic(run)), 0.5f + 1e-4f);

    MusicPiece piece;
    piece.volume = 1;
    // A sustain of 1 holds the notes at full level, so five of them together can reach far beyond
    // 1 before limiting.
    piece.instruments.push_back(Instrument{.name = "saw", .wave = Wave::Sawtooth, .sustain = 1, .volume = 1});
    for (const char* chord : {"C3/1", "E3/1", "G3/1", "C4/1", "E4/1"})
        piece.tracks.push_back(MusicTrack{.instrument = "saw", .notes = chord});
    const Samples s = RenderMusic(piece);
    EXPECT_LE(Peak(s), 1.0f);
    // Guards the other side: a mix turned down much further than the limit needs would fail here.
    EXPECT_GT(Peak(s), 0.8f);
}

// Every sound the story has, as a player would hear it.
TEST(SynthTest, EverySoundInTheContentRendersAudibleAndInRange) {
    // Reads the source tree's own content, so a new sound is covered without touching this test.
    DiskFiles files;
    auto content = Content::Load(files, std::string(MW_SOURCE_DIR) + "/content");
    ASSERT_TRUE(content) << content.error().ToString();
    for (const auto& [id, record] : (*content)->records()) {
        Samples s;
        float longest = 0;
        if (const SoundEffect* e = RecordCast<SoundEffect>(record.get())) {
            s = RenderEffect(*e);
            // Tighter than the 10 s a record may last, as is the 90 s for music against its limit
            // of 300 s.
            longest = 3;
        } else if (const MusicPiece* m = RecordCast<MusicPiece>(record.get())) {
            s = RenderMusic(*m);
            longest = 90;
        } else {
            continue;
        }
        // Placed after the casts, when the record is known to be a sound; it names the record and
        // its file for the checks below.
        SCOPED_TRACE(id + " in " + record->file);
        EXPECT_GT(s.Seconds(), 0.0f);
        EXPECT_LE(s.Seconds(), longest);
        EXPECT_LE(Peak(s), 1.0f);
        // Rms averages over the whole sound, rests and fades included, so the floor is lower than
        // for the short effects above.
        EXPECT_GT(Rms(s), 0.01f) << "silent";
    }
}

}  // namespace
}  // namespace mw
