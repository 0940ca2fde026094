/*
 * Turns a collected frame into text that can be compared between runs. ToText writes a screen
 * header, then each layer's heading, and ItemText appends that layer's items in stored order to
 * the same string. Details such as rotation, mirroring, sorting order and material appear only
 * when they differ from the plain case.
 */
#include "platform/render/DrawList.h"

#include <cmath>
#include <cstdio>

namespace mw {
namespace {

// A value such as -0.001 rounds to "-0.00"; dropping the sign keeps it equal to a true zero in the
// text.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    return s == "-0.00" ? "0.00" : s;
}

std::string ColorText(Color c) {
    return "(" + Num(c.r) + ", " + Num(c.g) + ", " + Num(c.b) + ", " + Num(c.a) + ")";
}

// Escaping newlines keeps a text item on a single line.
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

const char* AlignmentName(TextAlignment a) {
    for (const auto& [name, value] : EnumNames<TextAlignment>::values)
        if (value == static_cast<int>(a)) return name;
    return "?";
}

void ItemText(const DrawItem& it, std::string& out) {
    // These are the bounds of the transformed box, not its own size: a 4 by 2 box turned 90
    // degrees prints as 2 by 4.
    Rect bounds = BoundsOf(it.transform, {-it.size.x * 0.5f, -it.size.y * 0.5f, it.size.x, it.size.y});
    out += "  ";
    switch (it.kind) {
        case DrawKind::Sprite: out += "sprite " + it.path + " " + (it.sprite ? it.sprite->id : "?"); break;
        case DrawKind::Rect: out += "rect " + it.path; break;
        case DrawKind::Text: {
            out += "text " + it.path + " " + Quoted(std::string_view(it.text).substr(0, it.visibleBytes));
            if (it.visibleLength < it.length)
                out += " " + std::to_string(it.visibleLength) + "/" + std::to_string(it.length);
            break;
        }
    }
    out += " at (" + Num(bounds.x) + ", " + Num(bounds.y) + ") size (" + Num(bounds.width) + ", " + Num(bounds.height) + ")";
    // A mirrored map reads as a turn of the mirror image in x.
    const Affine2& m = it.transform;
    bool mirrored = m.Determinant() < 0;
    // Negating the x axis takes the flip out first. A plain flip (a = -1, d = 1) would otherwise
    // read as a turn of 180 degrees instead of 0.
    float rot = mirrored ? Affine2{-m.a, -m.b, m.c, m.d, 0, 0}.RotationDegrees() : m.RotationDegrees();
    // Smaller angles would print as 0.00.
    if (std::fabs(rot) >= 0.005f) out += " rot " + Num(rot);
    if (mirrored) out += " mirrored";
    // The font size is in item units, so the x axis scale brings it to pixels: 20 at scale 0.5
    // prints 10.00.
    if (it.kind == DrawKind::Text)
        out += " font " + Num(it.fontSize * it.transform.AxisScale().x) + " " + AlignmentName(it.alignment);
    out += " color " + ColorText(it.color);
    if (it.sortingOrder != 0) out += " order " + std::to_string(it.sortingOrder);
    if (!it.shader.empty() || !it.materialFloats.values.empty()) {
        out += " material " + (it.shader.empty() ? std::string("-") : it.shader) + " {";
        for (size_t i = 0; i < it.materialFloats.values.size(); ++i)
            out += (i ? ", " : "") + it.materialFloats.values[i].first + "=" + Num(it.materialFloats.values[i].second);
        out += "}";
    }
    out += "\n";
}

}  // namespace

// CollectDrawList moves the layers out before calling this, which is how their items' storage
// outlives the clear.
void DrawList::Clear() {
    layers.clear();
    screenWidth = screenHeight = 0;
    clearColor = Color::Black();
}

size_t DrawList::ItemCount() const {
    size_t n = 0;
    for (const DrawLayer& l : layers) n += l.items.size();
    return n;
}

std::string DrawList::ToText() const {
    std::string out = "screen " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + " clear " +
                      ColorText(clearColor) + "\n";
    for (const DrawLayer& l : layers) {
        // The conditional's second branch takes in the whole sum, so a world layer prints no name
        // or order.
        out += l.world ? "world" : "canvas " + l.name + " order " + std::to_string(l.sortingOrder);
        if (!l.camera.empty()) out += " camera " + l.camera;
        out += "\n";
        for (const DrawItem& it : l.items) ItemText(it, out);
    }
    return out;
}

}  // namespace mw
