/*
 * Reads sprites, their shapes and their image paths from content and refuses bad ones with a
 * reason. A shape is read in steps: its field table fills it, then the keys written are held
 * against its kind, then the values against their ranges. Reading also records whether the shape
 * wrote an outline of its own. Sprite::Validate uses that record to hand the sprite's outline
 * down, so the shapes must be read before it runs.
 */
#include "platform/render/Sprite.h"

#include <string_view>

namespace mw {

std::string ContentPath::Check(const std::string& path) {
    if (path.empty()) return "expected a path inside the content folder";
    if (path.find('\0') != std::string::npos) return "a path may not hold a NUL character";
    if (path.front() == '/') return "'" + path + "' is absolute; write it relative to the content folder";
    // Drive letters and schemes ("C:", "http:") would also leave the folder.
    if (path.find(':') != std::string::npos) return "'" + path + "' names a drive or scheme; write it relative to the content folder";
    if (path.find('\\') != std::string::npos) return "'" + path + "' uses '\\'; separate folders with '/'";
    // Compares whole segments, so "a/../b" is refused at its second segment while "a/..b" passes.
    // On the last segment `slash` is npos and substr takes all that is left, which catches "a/.."
    // too.
    std::string_view rest = path;
    while (true) {
        size_t slash = rest.find('/');
        if (rest.substr(0, slash) == "..") return "'" + path + "' leaves the content folder";
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return {};
}

Status FieldCodec<ContentPath>::Read(ContentPath& out, const Value& v, LoadContext& ctx) {
    // Null means no path and clears the old one; a written "" is refused by Check instead.
    if (v.IsNull()) {
        out.path.clear();
        return Ok();
    }
    if (!v.IsString()) return ctx.Fail(v, "expected a path inside the content folder");
    // `out` is written only after the check passes, so a refused path leaves it as it was.
    std::string why = ContentPath::Check(v.AsString());
    if (!why.empty()) return ctx.Fail(v, why);
    out.path = v.AsString();
    return Ok();
}

namespace {

const FieldTable<Shape>& ShapeFields() {
    // Built once, on the first call, and kept, so the FieldInfo pointers handed out by the lookup
    // in Read stay valid. ownOutline has no entry because it is worked out from the keys, not
    // written.
    static const FieldTable<Shape> table = [] {
        FieldTable<Shape> t;
        FieldBuilder<Shape, Shape> b(t);
        b.Field("kind", &Shape::kind);
        b.Field("center", &Shape::center);
        b.Field("size", &Shape::size);
        b.Field("radius", &Shape::radius);
        b.Field("rotation", &Shape::rotation);
        b.Field("points", &Shape::points);
        b.Field("fill", &Shape::fill);
        b.Field("outline", &Shape::outline);
        b.Field("outlineWidth", &Shape::outlineWidth);
        return t;
    }();
    return table;
}

bool UsesSize(ShapeKind k) { return k == ShapeKind::Rect || k == ShapeKind::RoundedRect || k == ShapeKind::Ellipse; }
bool UsesRadius(ShapeKind k) { return k == ShapeKind::Circle || k == ShapeKind::RoundedRect; }

}  // namespace

Status FieldCodec<Shape>::Read(Shape& out, const Value& v, LoadContext& ctx) {
    if (!v.IsObject()) return ctx.Fail(v, "expected a shape object");
    const Value* kind = v.Find("kind");
    if (!kind) return ctx.Fail(v, "a shape needs a \"kind\" (rect, roundedRect, circle, ellipse or polygon)");
    // Starts from the defaults, so a key left out gives the default and not what `out` held
    // before.
    out = Shape{};
    Status s = ApplyFields<Shape>(out, v, ctx, [](std::string_view key) -> const FieldInfo<Shape>* {
        for (const auto& f : ShapeFields())
            if (f.name == key) return &f;
        return nullptr;
    });
    // A Status tests true when it carries an error.
    if (s) return s;
    // Presence counts, not value: a shape that writes "outlineWidth": 0 goes without an outline
    // even when its sprite has one.
    out.ownOutline = v.Find("outline") || v.Find("outlineWidth");

    // A key the kind does not use is most likely a wrong kind or a slip.
    const char* kindName = "shape";
    // Finds the kind's spelling in content for the messages below, such as: a circle has no
    // "size".
    for (const auto& [name, value] : EnumNames<ShapeKind>::values)
        if (value == static_cast<int>(out.kind)) kindName = name;
    auto unused = [&](const char* key) -> Status {
        if (const Value* k = v.Find(key))
            return ctx.Fail(*k, std::string("a ") + kindName + " has no \"" + key + "\"");
        return Ok();
    };
    if (!UsesSize(out.kind))
        if (Status u = unused("size")) return u;
    if (!UsesRadius(out.kind))
        if (Status u = unused("radius")) return u;
    if (out.kind != ShapeKind::Polygon)
        if (Status u = unused("points")) return u;

    // Range errors point at the offending key when it was written, else at the whole shape.
    const Value* at = nullptr;
    if (UsesSize(out.kind) && (out.size.x < 0 || out.size.y < 0))
        return ctx.Fail((at = v.Find("size")) ? *at : v, "a size may not be negative");
    if (UsesRadius(out.kind) && out.radius < 0)
        return ctx.Fail((at = v.Find("radius")) ? *at : v, "a radius may not be negative");
    // The default width is 0, so a negative one means the key was written and Find has a value to
    // return.
    if (out.outlineWidth < 0) return ctx.Fail(*v.Find("outlineWidth"), "an outline width may not be negative");
    // A polygon that leaves "points" out has none and fails here as well.
    if (out.kind == ShapeKind::Polygon && out.points.size() < 3)
        return ctx.Fail((at = v.Find("points")) ? *at : v, "a polygon needs at least three points");
    return Ok();
}

MW_DEFINE_RECORD(Sprite) {
    t.Field("image", &Sprite::image);
    t.Field("size", &Sprite::size);
    t.Field("pivot", &Sprite::pivot);
    t.Field("outline", &Sprite::outline);
    t.Field("outlineWidth", &Sprite::outlineWidth);
    t.Field("shapes", &Sprite::shapes);
}

Status Sprite::Validate() const {
    if (outlineWidth < 0) return Fail("an outline width may not be negative", where + "/outlineWidth", file);
    // Colour and width go down together or not at all: a shape that wrote just one of them keeps
    // the default for the other. The flag stays false, so a second run would copy the same values
    // again.
    for (Shape& shape : shapes)
        if (!shape.ownOutline) {
            shape.outline = outline;
            shape.outlineWidth = outlineWidth;
        }
    return Ok();
}

}  // namespace mw
