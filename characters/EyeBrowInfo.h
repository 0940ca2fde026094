#pragma once
// One eyebrow pose of the main character's face: local position and local
// Euler angles (degrees) of each eyebrow.
#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"

namespace mw {

struct EyeBrowInfo {
    static constexpr const char* kTypeName = "EyeBrowInfo";
    Vec3 L_pos;
    Vec3 L_euler;
    Vec3 R_pos;
    Vec3 R_euler;

    static void Describe(FieldBuilder<EyeBrowInfo, EyeBrowInfo>& t) {
        t.Field("L_pos", &EyeBrowInfo::L_pos);
        t.Field("L_euler", &EyeBrowInfo::L_euler);
        t.Field("R_pos", &EyeBrowInfo::R_pos);
        t.Field("R_euler", &EyeBrowInfo::R_euler);
    }
};

}  // namespace mw
