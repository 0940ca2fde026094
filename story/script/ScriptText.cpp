/*
 * Cuts a script into numbered lines of tokens and stops at the first error with an empty list.
 * Each line loses its ending, is checked for length and control characters, and is then offered to
 * SplitDialogue. Only a line refused there goes through the word splitter, so quotes and # have no
 * special meaning in speech. Both ways count columns in characters by the same rule. Blank and
 * comment-only lines are dropped but still counted, so the numbers match the writer's file.
 */
#include "story/script/ScriptText.h"

#include "platform/engine/Limits.h"

#include <cctype>

namespace mw::script {

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter is one column. Callers pass the
// text before a place and add 1.
static int Columns(std::string_view s) {
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// "Name: text" or "Name thinks: text": the text is the writer's as it
// stands, quotes and # included. Tokens: the name, "thinks" if given, the text.
static bool SplitDialogue(std::string_view raw, SourceLine& line) {
    size_t i = 0;
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
    const size_t nameStart = i;
    if (i >= raw.size() || !std::isalpha(static_cast<unsigned char>(raw[i]))) return false;
    while (i < raw.size() && (std::isalnum(static_cast<unsigned char>(raw[i])) || raw[i] == '_' || raw[i] == '-')) ++i;
    const size_t nameEnd = i;
    bool thinks = false;
    size_t thinksAt = 0;
    // A match moves i seven bytes, onto the colon, so the test below serves both forms.
    if (raw.substr(i, 8) == " thinks:") {
        thinks = true;
        thinksAt = i + 1;
        i += 7;
    }
    // `line` is still untouched here, so after false the caller can split the same line into
    // words.
    if (i >= raw.size() || raw[i] != ':') return false;
    ++i;
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
    // May end up empty: "Ryan:" is still dialogue, with an empty text token.
    std::string_view said = raw.substr(i);
    while (!said.empty() && (said.back() == ' ' || said.back() == '\t')) said.remove_suffix(1);
    line.text = std::string(raw);
    line.dialogue = true;
    // With two spaces of indent, "Ryan thinks: no" gets columns 3, 8 and 16.
    line.tokens.push_back({std::string(raw.substr(nameStart, nameEnd - nameStart)), Columns(raw.substr(0, nameStart)) + 1, false});
    if (thinks) line.tokens.push_back({"thinks", Columns(raw.substr(0, thinksAt)) + 1, false});
    line.tokens.push_back({std::string(said), Columns(raw.substr(0, i)) + 1, true});
    return true;
}

std::vector<SourceLine> SplitLines(std::string_view text, std::string& error) {
    std::vector<SourceLine> out;
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Only the \r of a Windows line ending is dropped; one elsewhere fails the control
        // character check.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (number == 1 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);  // a byte order mark
        if (raw.size() > limits::kStringBytes) {
            error = std::to_string(number) + ":1: a line longer than the limit of " + std::to_string(limits::kStringBytes) +
                    " bytes; split it";
            // A script with nothing in it also gives an empty list, so callers must look at
            // `error` to tell the two apart.
            return {};
        }
        // A control character would show wrongly (a NUL ends a line early).
        for (size_t k = 0; k < raw.size(); ++k) {
            const unsigned char c = static_cast<unsigned char>(raw[k]);
            // The byte must be unsigned: with a signed char, UTF-8 bytes would be negative and
            // count as control characters.
            if ((c < 0x20 && c != '\t') || c == 0x7F) {
                error = std::to_string(number) + ":" + std::to_string(Columns(raw.substr(0, k)) + 1) +
                        ": a control character (code " + std::to_string(c) + ") in the text; remove it";
                return {};
            }
        }
        SourceLine line;
        line.number = number;
        if (SplitDialogue(raw, line)) {
            out.push_back(std::move(line));
            if (end == text.size()) break;
            continue;
        }
        // Columns count characters, not bytes: UTF-8 continuation bytes add none.
        int column = 0;
        size_t i = 0;
        std::string kept;
        auto advance = [&](char c) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
        };
        while (i < raw.size()) {
            char c = raw[i];
            if (c == ' ' || c == '\t') {
                advance(c);
                kept += c;
                ++i;
                continue;
            }
            // Ends the line even inside a word, since the word loop stops at # too: door#3 gives
            // the token door.
            if (c == '#') break;
            Token t;
            t.column = column + 1;
            if (c == '"') {
                t.quoted = true;
                advance(c);
                kept += c;
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    char d = raw[i];
                    advance(d);
                    kept += d;
                    ++i;
                    if (d == '\\' && i < raw.size() && (raw[i] == '"' || raw[i] == '\\')) {
                        t.text += raw[i];
                        advance(raw[i]);
                        kept += raw[i];
                        ++i;
                    } else if (d == '"') {
                        closed = true;
                        break;
                    } else {
                        t.text += d;
                    }
                }
                if (!closed) {
                    error = std::to_string(number) + ":" + std::to_string(t.column) +
                            ": this quote is not closed on its line";
                    return {};
                }
            } else {
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') {
                    // A quote also ends a word, so say"hi" is two tokens, at columns 1 and 4.
                    if (raw[i] == '"' || raw[i] == '#') break;
                    advance(raw[i]);
                    kept += raw[i];
                    t.text += raw[i];
                    ++i;
                }
            }
            line.tokens.push_back(std::move(t));
        }
        while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t')) kept.pop_back();
        line.text = std::move(kept);
        if (!line.tokens.empty()) out.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return out;
}

}  // namespace mw::script
