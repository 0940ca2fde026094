#pragma once
// A line or block of text. On a canvas it is laid out in its rectangle; on
// an object outside any canvas it is a world text, laid out around the
// object's position by its alignment and sorted with the sprites.
//
//   {"type": "Text", "text": "LVL 3", "color": [0, 0, 0, 1], "fontSize": 48,
//    "alignment": "center", "maxVisibleCharacters": -1}
//
// Lengths and visible characters count 16-bit text units (a character
// outside the basic plane counts two), so code that types a line out step
// by step up to its length shows every character.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/canvas/Graphic.h"

namespace mw {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
MW_ENUM_NAMES(TextAlignment, {"topLeft", 0}, {"top", 1}, {"topRight", 2}, {"left", 3}, {"center", 4},
              {"right", 5}, {"bottomLeft", 6}, {"bottom", 7}, {"bottomRight", 8})

// A Text's string (UTF-8). It reads like a const std::string and is written
// through assignment and appending, so that its length in 16-bit units and
// the bytes of its visible beginning are worked out once per change, not on
// every frame: a long line would otherwise cost its length each frame.
class TextString {
public:
    using size_type = std::string::size_type;
    using const_iterator = std::string::const_iterator;
    static constexpr size_type npos = std::string::npos;

    TextString() = default;
    TextString(const char* s) : s_(s) {}
    explicit TextString(std::string s) : s_(std::move(s)) {}

    TextString& operator=(const std::string& s) { return s_ = s, Changed(); }
    TextString& operator=(std::string&& s) { return s_ = std::move(s), Changed(); }
    TextString& operator=(const char* s) { return s_ = s, Changed(); }
    TextString& operator=(std::string_view s) { return s_ = s, Changed(); }
    TextString& assign(std::string_view s) { return s_.assign(s), Changed(); }
    TextString& assign(size_type n, char c) { return s_.assign(n, c), Changed(); }
    TextString& operator+=(std::string_view s) { return append(s); }
    TextString& operator+=(char c) { return append(std::string_view(&c, 1)); }
    // Keeps what is known of the text before: typing a line out by appending
    // costs only what is appended.
    TextString& append(std::string_view s);
    TextString& append(size_type n, char c) { return append(std::string(n, c)); }
    void clear() { s_.clear(), Changed(); }

    const std::string& str() const { return s_; }
    operator const std::string&() const { return s_; }
    operator std::string_view() const { return s_; }
    bool empty() const { return s_.empty(); }
    size_type size() const { return s_.size(); }
    size_type length() const { return s_.size(); }
    const char* c_str() const { return s_.c_str(); }
    const char* data() const { return s_.data(); }
    const_iterator begin() const { return s_.begin(); }
    const_iterator end() const { return s_.end(); }
    char operator[](size_type i) const { return s_[i]; }
    char front() const { return s_.front(); }
    char back() const { return s_.back(); }
    std::string substr(size_type pos = 0, size_type n = npos) const { return s_.substr(pos, n); }
    size_type find(std::string_view x, size_type pos = 0) const { return s_.find(x, pos); }
    size_type find(char c, size_type pos = 0) const { return s_.find(c, pos); }
    size_type rfind(std::string_view x, size_type pos = npos) const { return s_.rfind(x, pos); }
    size_type rfind(char c, size_type pos = npos) const { return s_.rfind(c, pos); }
    size_type find_first_of(std::string_view x, size_type pos = 0) const { return s_.find_first_of(x, pos); }
    bool starts_with(std::string_view x) const { return s_.starts_with(x); }
    bool ends_with(std::string_view x) const { return s_.ends_with(x); }
    int compare(std::string_view x) const { return s_.compare(x); }

    friend bool operator==(const TextString& a, std::string_view b) { return std::string_view(a.s_) == b; }
    friend std::string operator+(const TextString& a, std::string_view b) { return a.s_ + std::string(b); }
    friend std::string operator+(std::string_view a, const TextString& b) { return std::string(a) + b.s_; }
    friend std::string operator+(const TextString& a, char b) { return a.s_ + b; }
    friend std::string operator+(char a, const TextString& b) { return a + b.s_; }

    // Length in 16-bit units.
    int units() const;
    // Bytes of the longest beginning that fits in `units`, whole characters
    // only. Asking for a little more than last time walks only the difference.
    size_t PrefixBytes(int units) const;

private:
    TextString& Changed() {
        units_ = -1;
        prefixUnits_ = 0;
        prefixBytes_ = 0;
        return *this;
    }

    std::string s_;
    mutable int units_ = -1;  // -1: not known
    mutable int prefixUnits_ = 0;
    mutable size_t prefixBytes_ = 0;
};

class Text : public Graphic {
    MW_COMPONENT(Text, Graphic)
public:
    Text() { raycastTarget = false; }  // captions should not steal presses from their buttons

    TextString text;  // UTF-8
    // Canvas: reference pixels. World text: tenths of a world unit (10 = a
    // line one unit tall), as text packages commonly scale world text.
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = true;           // wrap at the rectangle's width (canvas texts)
    int maxVisibleCharacters = -1;  // negative: all
    int sortingOrder = 0;           // world texts only, as a sprite renderer's
    // Shrinks the font, down to minFontSize (0: half the size), until the
    // text fits its rectangle without breaking a word: for words written on
    // something whose translations run longer. A world text given a whole
    // fitBox (world units) is laid out in it as on a canvas; one side 0
    // does not count.
    bool shrinkToFit = false;
    float minFontSize = 0;
    Vec2 fitBox;

    // Length of `text` in 16-bit units.
    int length() const { return text.units(); }
    // How many units show: the whole length, or fewer when limited.
    int visibleLength() const;
    // The visible beginning of `text`, whole characters only.
    std::string_view VisibleText() const { return std::string_view(text).substr(0, text.PrefixBytes(visibleLength())); }

    // The size the text is drawn at in a box of `box` (its own units).
    float DrawnFontSize(Vec2 box) const;

    static int Utf16Length(std::string_view utf8);
    // Bytes of the longest beginning of `utf8` that fits in `units`.
    static size_t Utf16PrefixBytes(std::string_view utf8, int units);

private:
    // The last fit, worked out again only when what it depends on changes.
    mutable std::string fitText_;
    mutable Vec2 fitFor_;
    mutable float fitFrom_ = -1, fitSize_ = 0;
};

template <>
struct FieldCodec<TextString> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string TypeName() { return FieldCodec<std::string>::TypeName(); }
    static Status Read(TextString& out, const Value& v, LoadContext& ctx) {
        std::string s;
        if (Status st = FieldCodec<std::string>::Read(s, v, ctx)) return st;
        out = std::move(s);
        return Ok();
    }
};

}  // namespace mw
