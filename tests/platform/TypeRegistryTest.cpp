/*
 * Registers a component whose Component base sits behind another base, then checks that loading,
 * named operations and properties all reach the right members. JSON text passes through an
 * in-memory file into Content, and the first test instantiates the template and compares the
 * resulting object with the values written. It then drives the same object through its type's
 * operations and property, so later expectations build on earlier calls. The second test stops at
 * loading and checks the error text.
 */
#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace mw::test {
enum class Gear { Low, High };
}  // namespace mw::test

namespace mw {
// These numbers must agree with the enumerators' own values: the tests load "HIGH" and expect
// Gear::High, which is 1.
MW_ENUM_NAMES(test::Gear, {"LOW", 0}, {"HIGH", 1})
}  // namespace mw

namespace mw::test {

// Data ahead of Component, so the component's own members are not where a
// Component pointer points: fields, operations and properties must be reached
// through the real class, not by offset from the base.
struct Ballast {
    // Nonzero, so a write that lands in this base by a wrong offset shows up as a changed value.
    double weight = 7;
    int marks[5] = {};
};

class Skewed : public Ballast, public Component {
    MW_COMPONENT(Skewed, Component)
public:
    int count = 0;
    float speed = 0;
    Gear gear = Gear::Low;
    std::vector<std::string> names;
    std::string said;
    float glow = 0;

    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Shift(Gear g) { gear = g; }
    void Say(const std::string& s) { said = s; }
};

MW_DEFINE_COMPONENT(Skewed) {
    t.Field("count", &Skewed::count);
    t.Field("speed", &Skewed::speed);
    t.Field("gear", &Skewed::gear);
    t.Field("names", &Skewed::names);
    t.Op("Bump", &Skewed::Bump);
    t.Op("Add", &Skewed::Add);
    t.Op("Shift", &Skewed::Shift);
    t.Op("Say", &Skewed::Say);
    t.Property("glow", [](const Skewed& s) { return s.glow; }, [](Skewed& s, float v) { s.glow = v; });
}

namespace {

Result<std::unique_ptr<Content>> Load(const std::string& components) {
    MemoryFiles files;
    // The argument is pasted between the array brackets as it is, so it must be one or more
    // comma-separated JSON objects.
    files.Add("content/skewed.json", R"({"template": "skewed", "root": {"name": "S", "components": [)" + components +
                                         "]}}");
    return Content::Load(files, "content");
}

TEST(TypeRegistryTest, FieldsOpsAndPropertiesReachTheMembersOfAComponentBehindAnotherBase) {
    Engine engine(EngineConfig{});
    auto content = Load(R"({"type": "Skewed", "count": 4, "speed": 2.5, "gear": "HIGH", "names": ["a", "b"]})");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    GameObject* o = Instantiate(*(*content)->FindTemplate("skewed"));
    ASSERT_TRUE(o);
    Skewed* s = o->GetComponent<Skewed>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 4);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->gear, Gear::High);
    EXPECT_EQ(s->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s->weight, 7);  // the other base is left alone
    for (int m : s->marks) EXPECT_EQ(m, 0);

    const ComponentType& type = Skewed::StaticType();
    AnimationEvent e;
    // Count starts at 4 from the JSON; Bump makes it 5 and Add with 10 makes it 15.
    type.FindOp("Bump")->call(*s, e);
    e.intParameter = 10;
    type.FindOp("Add")->call(*s, e);
    EXPECT_EQ(s->count, 15);
    // The event is reused, so the 10 left from Add must go before Shift reads it as a Gear; 0 is
    // Low, a change from the loaded High.
    e.intParameter = 0;
    type.FindOp("Shift")->call(*s, e);
    EXPECT_EQ(s->gear, Gear::Low);
    e.stringParameter = "hello";
    type.FindOp("Say")->call(*s, e);
    EXPECT_EQ(s->said, "hello");

    // An enum operation takes its argument as an int, while paramType still carries the enum's
    // name, without its namespace.
    EXPECT_EQ(type.FindOp("Shift")->param, OpParam::Int);
    EXPECT_EQ(type.FindOp("Shift")->paramType, "Gear");
    EXPECT_EQ(type.FindOp("Say")->paramType, "string");
    EXPECT_EQ(type.FindOp("Bump")->paramType, "");

    const PropertyInfo* glow = type.FindProperty("glow");
    ASSERT_TRUE(glow);
    glow->set(*s, 0.75f);
    EXPECT_FLOAT_EQ(s->glow, 0.75f);
    EXPECT_FLOAT_EQ(glow->get(*s), 0.75f);
    // Checked again because the operations and the property setter have written since the first
    // check.
    EXPECT_EQ(s->weight, 7);
}

TEST(TypeRegistryTest, ABadValueNamesTheFieldsPlaceAndWhy) {
    Engine engine(EngineConfig{});
    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "Skewed", "count": 1.5})", "expected a whole number"},
        {R"({"type": "Skewed", "gear": "REVERSE"})", "unknown Gear value 'REVERSE' (one of LOW, HIGH)"},
        {R"({"type": "Skewed", "gear": 3})", "3 is not a value of Gear"},
        {R"({"type": "Skewed", "names": ["a", 2]})", "expected a string"},
        {R"({"type": "Skewed", "names": "a"})", "expected an array"},
        {R"({"type": "Skewed", "sped": 1})", "unknown field 'sped'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        auto content = Load(c.component);
        ASSERT_FALSE(content.ok());
        // Both checks look for a substring, so the wording around the file name and the reason may
        // change without breaking the cases.
        EXPECT_NE(content.error().ToString().find("skewed.json"), std::string::npos) << content.error().ToString();
        EXPECT_NE(content.error().ToString().find(c.message), std::string::npos) << content.error().ToString();
    }
}

}  // namespace
}  // namespace mw::test
