/*
 * Gives loader tests a record with a list of structs, a link to another record, an enum and a
 * number. Line describes its own fields here, while Beat's are bound in the source file.
 */
#pragma once
// Small records for loader tests.
#include <string>
#include <vector>

#include "platform/engine/Record.h"

namespace mw::test {

enum class Mood { CALM = 0, ANGRY = 1 };

struct Line {
    static constexpr const char* kTypeName = "Line";
    std::string text;
    bool loud = false;
    static void Describe(FieldBuilder<Line, Line>& t) {
        t.Field("text", &Line::text);
        t.Field("loud", &Line::loud);
    }
};

class Beat : public Record {
    MW_RECORD(Beat, Record)
public:
    std::vector<Line> lines;
    // A plain pointer that Beat doesn't own; null means no next beat was given.
    const Beat* next = nullptr;
    Mood mood = Mood::CALM;
    int reward = 0;
};

}  // namespace mw::test

namespace mw {
MW_ENUM_NAMES(test::Mood, {"CALM", 0}, {"ANGRY", 1})
}
