/*
 * Describes C++ enumerations and value structs as plain data, read from their EnumNames and
 * FieldCodec specialisations. EnumOf and StructOf each turn one type into an entry, KnownEnums and
 * KnownStructs build their lists from these on the first call, and FindEnum and FindStruct search
 * the lists by exact, case-sensitive name. The pointers they hand out refer into those static
 * lists, which do not change after they are built.
 */
#include "frontends/tools/schema/SchemaTypes.h"

#include "characters/EyeBrowInfo.h"
#include "characters/OutfitController.h"
#include "characters/SkinController.h"
#include "feedback/RewardParticle.h"
#include "items/DraggableInteraction.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Located.h"
#include "platform/audio/MusicPiece.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Text.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "story/StoryEnums.h"
#include "story/StoryRecords.h"

namespace mw::tools {
namespace {

template <class E>
EnumInfo EnumOf() {
    // Values keep the order of EnumNames, which is also the order in which the generated schema
    // lists them.
    EnumInfo e;
    e.name = FieldCodec<E>::TypeName();
    for (const auto& [name, value] : EnumNames<E>::values) e.values.emplace_back(name, value);
    return e;
}

template <class S>
StructInfo StructOf() {
    StructInfo s;
    s.name = FieldCodec<S>::TypeName();
    // The field's type is kept as text, so a field that holds another struct or an enum is
    // followed by looking that text up again.
    for (const auto& f : FieldCodec<S>::Table()) s.fields.push_back({f.name, f.kind, f.typeName()});
    return s;
}

}  // namespace

// When two names share a value, the first listed is returned; the pointer lives only as long as
// this EnumInfo.
const char* EnumInfo::NameOf(int value) const {
    for (const auto& [n, v] : values)
        if (v == value) return n.c_str();
    return nullptr;
}

const std::vector<EnumInfo>& KnownEnums() {
    // Types are listed by hand. A field type found neither here nor elsewhere by the generator
    // becomes a gap, and the schema command then exits with 1 and writes nothing.
    static const std::vector<EnumInfo> enums = {
        EnumOf<RigidbodyType2D>(),   EnumOf<ShapeKind>(),          EnumOf<RenderMode>(),
        EnumOf<TextAlignment>(),     EnumOf<AnimatorParameterKind>(), EnumOf<ConditionMode>(),
        EnumOf<CurveInterpolation>(), EnumOf<Factions>(),           EnumOf<PickableItems>(),
        EnumOf<Side>(),              EnumOf<Currency>(),           EnumOf<Background>(),
        EnumOf<Expressions>(),       EnumOf<EyePositions>(),       EnumOf<Expressions_Extra>(),
        EnumOf<ExtraCharacterType>(), EnumOf<Outfits>(),           EnumOf<BACKGROUND_TYPES>(),
        EnumOf<PDPhases>(),          EnumOf<Wave>(),
    };
    return enums;
}

const std::vector<StructInfo>& KnownStructs() {
    static const std::vector<StructInfo> structs = {
        StructOf<AnimationCurve>(),    StructOf<ClipEvent>(),         StructOf<AnimatorParameter>(),
        StructOf<AnimatorCondition>(), StructOf<AnimatorTransition>(), StructOf<AnimatorState>(),
        StructOf<AnimatorLayer>(),     StructOf<Dialogue>(),          StructOf<Option>(),
        StructOf<OptionSelection>(),   StructOf<OutfitElements>(),    StructOf<FactionSkin>(),
        StructOf<EyeBrowInfo>(),       StructOf<GradientKey>(),       StructOf<DraggableInteraction>(),
        StructOf<Instrument>(),        StructOf<MusicTrack>(),
    };
    return structs;
}

const EnumInfo* FindEnum(std::string_view name) {
    for (const EnumInfo& e : KnownEnums())
        if (e.name == name) return &e;
    return nullptr;
}

const StructInfo* FindStruct(std::string_view name) {
    for (const StructInfo& s : KnownStructs())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace mw::tools
