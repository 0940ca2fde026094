#pragma once
// The words of one script line, each with the column it starts at, so every
// message can point at the writer's text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/NearMiss.h"

namespace mw::script {

struct Token {
    std::string text;
    int column = 1;       // from 1, in characters of the line
    bool quoted = false;  // written "in quotes"
};

struct SourceLine {
    int number = 0;       // from 1
    std::string text;     // without the line break and a trailing comment
    std::vector<Token> tokens;
    // "Name: text" or "Name thinks: text"; tokens: the name, "thinks", the text.
    bool dialogue = false;
};

// Splits a script into its lines that hold something. Words are split at
// spaces; "quoted text" is one word (\" and \\ escape); # starts a comment
// outside quotes. `error` gets "line:column: reason" for an unclosed quote.
std::vector<SourceLine> SplitLines(std::string_view text, std::string& error);

// Near misses for unknown names, as the loader gives them.
using mw::DidYouMean;
using mw::NearMiss;

}  // namespace mw::script
