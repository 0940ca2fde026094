// Looks: outfits with hair and beard from any outfit, the gang skin by the
// saved alliance (a real SQLite store), and the level's background picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/BackgroundController.h"
#include "characters/Character.h"
#include "characters/OutfitController.h"
#include "characters/SkinController.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"

namespace mw::test {
namespace {

// Checks which parts of a character show after its look changes, and which picture the background
// draws. The helpers write two templates as JSON into memory, the fixture runs them through the
// real Content loader, and a test instantiates one and drives its controllers. Results are read
// back from the objects' own active flags as short strings, so a wrong part shows up by name or by
// count. The order of this array matters: an index into it is also the Outfits value and the place
// in availableOutfits, so THUG is 3 and PRISON is 6.
const char* kOutfits[] = {"HOBO", "MODERN", "PUNK", "THUG", "SAMURAI", "GODFATHER", "PRISON"};

// Every outfit has its own parts under Body/<OUTFIT>; PUNK leaves slots empty.
std::string OutfitEntries() {
    std::string out;
    for (int i = 0; i < 7; ++i) {
        // Paths start below the template's root, so the name Level is left out. For i = 0 the hair
        // path is Hero/Body/HOBO/Hair.
        std::string o = std::string("Hero/Body/") + kOutfits[i] + "/";
        auto at = [&](const char* part) { return "\"" + o + part + "\""; };
        out += std::string(i ? ", " : "") + R"({"outfitName": ")" + kOutfits[i] + R"(", "hair": )" + at("Hair") +
               R"(, "beard": )" + at("Beard") + R"(, "torso": )" + at("Torso") + R"(, "hips": )" + at("Hips");
        // PUNK spells an empty slot in several ways: a null beside a real part, a list holding
        // just null, an empty list, and keys left out (arms_fore and legs_upper).
        if (i == 2)
            out += R"(, "arms_upper": [null, )" + at("ArmL") + R"(], "accessories": [], "legs_calf": [null]})";
        else
            out += R"(, "arms_upper": [)" + at("ArmL") + ", " + at("ArmR") + R"(], "arms_fore": [)" + at("Fore") +
                   R"(], "legs_upper": [)" + at("Thigh") + R"(], "legs_calf": [)" + at("Calf") +
                   R"(], "accessories": [)" + at("Hat") + "]}";
    }
    return out;
}

// Builds the objects that the paths of OutfitEntries point to, so the part names in both have to
// agree. Their order is also the order in which Dressed lists them, with Hair and Beard ahead of
// the clothes.
std::string OutfitParts() {
    std::string out;
    for (int i = 0; i < 7; ++i) {
        std::string parts;
        for (const char* p : {"Hair", "Beard", "Torso", "Hips", "ArmL", "ArmR", "Fore", "Thigh", "Calf", "Hat"}) {
            // Stopping at ArmR leaves PUNK with Hair, Beard, Torso, Hips and ArmL, just the parts
            // its entry names. Moving ArmR within the list would change that set.
            if (i == 2 && std::string(p) == "ArmR") break;  // PUNK has no more parts
            parts += std::string(parts.empty() ? "" : ", ") + R"({"name": ")" + p + "\"}";
        }
        out += std::string(i ? ", " : "") + R"({"name": ")" + kOutfits[i] + R"(", "children": [)" + parts + "]}";
    }
    return out;
}

std::string SkinOf(const char* gang) {
    // The prefix already holds the opening quote, so each use adds only the rest of the path and
    // the closing quote.
    std::string s = std::string("\"") + gang + "/";
    return "{\"head\": " + s + "Head\", \"torso\": " + s + "Torso\", \"arms\": [" + s + "ArmL\", " + s +
           "ArmR\"], \"forearms\": [" + s + "Fore\"], \"legs\": " + s + "Legs\", \"expressionsParent\": " + s +
           "Faces\"}";
}

// Gives a gang seven parts, one for each path in SkinOf. That is where the 7 in the expected
// strings of the skin tests comes from.
std::string SkinParts(const char* gang) {
    std::string parts;
    for (const char* p : {"Head", "Torso", "ArmL", "ArmR", "Fore", "Legs", "Faces"})
        parts += std::string(parts.empty() ? "" : ", ") + R"({"name": ")" + p + "\"}";
    return std::string(R"({"name": ")") + gang + R"(", "children": [)" + parts + "]}";
}

// Fills the caller's files and returns the folder to load from. The hero's three choices name
// different outfits (4, 6 and 0), so mixing up two of the fields changes the result. The renderer
// starts on bg/0 while background says 3, which shows whether creating the level already applies
// the choice.
std::string LooksFiles(MemoryFiles& files) {
    std::string sprites;
    for (int i = 0; i < 8; ++i)
        sprites += std::string(i ? ", " : "") + R"({"type": "Sprite", "id": "bg/)" + std::to_string(i) + "\"}";
    files.Add("content/sprites.json", R"({"records": [)" + sprites + "]}");
    std::string bgList;
    for (int i = 0; i < 8; ++i) bgList += std::string(i ? ", " : "") + "\"bg/" + std::to_string(i) + "\"";
    files.Add("content/looks.json", R"({"template": "looks", "root": {"name": "Level", "children": [
      {"name": "Hero",
       "components": [{"type": "Character", "outfitController": "Hero"},
                      {"type": "OutfitController", "outfit": 4, "hairstyle": 6, "beardstyle": 0,
                       "availableOutfits": [)" + OutfitEntries() + R"(]}],
       "children": [{"name": "Body", "children": [)" + OutfitParts() + R"(]}]},
      {"name": "Background", "components": [
        {"type": "SpriteRenderer", "sprite": "bg/0"},
        {"type": "BackgroundController", "background": 3, "spriteBG": "Background",
         "backgroundSprites": [)" + bgList + R"(]}]}]}})");
    // Both skins show on the template, so leaving them alone is visible.
    files.Add("content/gangster.json", R"({"template": "gangster", "root": {"name": "Gangster",
      "components": [{"type": "SkinController", "skins": [)" + SkinOf("Brasks") + ", " + SkinOf("Dragons") + R"(]}],
      "children": [)" + SkinParts("Brasks") + ", " + SkinParts("Dragons") + "]}}");
    return "content";
}

class LooksTest : public ::testing::Test {
protected:
    LooksTest() : engine(EngineConfig{.frameTime = 0.125f, .maxFrameTime = 1}) {}

    void SetUp() override {
        MemoryFiles files;
        // Arguments are evaluated before the call, so LooksFiles has filled the files by the time
        // Load reads them.
        auto loaded = Content::Load(files, LooksFiles(files));
        // A fatal failure here keeps the test body from running, so the tests use content without
        // checking it.
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
    }

    // Has to run before Dressed or any use of outfits, because it sets both pointers. A second
    // call would point them at the newer level.
    GameObject* MakeLevel() {
        GameObject* level = Instantiate(*content->FindTemplate("looks"));
        body = level->Find("Hero/Body");
        outfits = level->Find("Hero")->GetComponent<Character>()->outfitController.get();
        return level;
    }

    // "<OUTFIT>/<part>" for every part that shows, in template order.
    std::string Dressed() const {
        // Looks at the parts' own flags alone, not at those of the outfit objects or Body above
        // them.
        std::string out;
        for (size_t o = 0; o < body->childCount(); ++o)
            for (size_t p = 0; p < body->child(o)->childCount(); ++p)
                if (body->child(o)->child(p)->activeSelf())
                    out += (out.empty() ? "" : " ") + body->child(o)->name + "/" + body->child(o)->child(p)->name;
        return out;
    }
    // Leaves out Hair and Beard, which SetOutfit does not put on, and keeps the order of
    // OutfitParts because whole strings are compared. It does not fit PUNK, which has no ArmR or
    // later parts.
    static std::string Clothes(const std::string& o) {
        return o + "/Torso " + o + "/Hips " + o + "/ArmL " + o + "/ArmR " + o + "/Fore " + o + "/Thigh " + o +
               "/Calf " + o + "/Hat";
    }

    std::string Skins(GameObject* gangster) const {
        std::string out;
        for (const char* gang : {"Brasks", "Dragons"}) {
            GameObject* g = gangster->Find(gang);
            int shown = 0;
            // Each flag adds 1 or 0, so 7 is a whole skin, 0 a hidden one, and a number between
            // them a skin only partly switched.
            for (size_t i = 0; i < g->childCount(); ++i) shown += g->child(i)->activeSelf();
            out += std::string(out.empty() ? "" : " ") + gang + "=" + std::to_string(shown);
        }
        return out;
    }

    // Declared first, so the engine exists before content is loaded and is destroyed after it.
    Engine engine;
    std::unique_ptr<Content> content;
    // Both point into the level that MakeLevel created and are null until then; the fixture does
    // not own them.
    GameObject* body = nullptr;
    OutfitController* outfits = nullptr;
};

using OutfitTest = LooksTest;

TEST_F(OutfitTest, ClothesHairAndBeardMayComeFromDifferentOutfits) {
    MakeLevel();
    outfits->SetOutfit(Outfits::THUG);
    EXPECT_EQ(Dressed(), Clothes("THUG"));  // no hair, no beard yet
    EXPECT_EQ(outfits->outfit, 3);
    EXPECT_EQ(outfits->currentOutfit, Outfits::THUG);

    outfits->SetHairstyle(Outfits::PUNK);
    EXPECT_EQ(Dressed(), "PUNK/Hair " + Clothes("THUG"));
    outfits->SetBeard(Outfits::GODFATHER);
    outfits->SetHairstyle(Outfits::MODERN);
    // The parts come in template order, not in the order of the calls: MODERN is 1, THUG 3 and
    // GODFATHER 5. The PUNK hair is gone because a new hairstyle replaces the last one.
    EXPECT_EQ(Dressed(), "MODERN/Hair " + Clothes("THUG") + " GODFATHER/Beard");
    EXPECT_EQ(outfits->hairstyle, 1);
    EXPECT_EQ(outfits->beardstyle, 5);

    // A new outfit takes hair and beard off again.
    outfits->SetOutfit(Outfits::HOBO);
    EXPECT_EQ(Dressed(), Clothes("HOBO"));
    outfits->ShowOnlyBaseOutfit();
    EXPECT_EQ(Dressed(), "");
    // Hiding everything leaves currentOutfit alone, so an empty look does not mean the choice was
    // reset.
    EXPECT_EQ(outfits->currentOutfit, Outfits::HOBO);
}

TEST_F(OutfitTest, EmptySlotsAreSkipped) {
    MakeLevel();
    outfits->SetOutfit(Outfits::PUNK);
    // Only the parts its entry names; the rest of PUNK's objects are hidden.
    EXPECT_EQ(Dressed(), "PUNK/Torso PUNK/Hips PUNK/ArmL");
    // PUNK's hair and beard go on first, so the switch to PRISON has to take them off along with
    // the clothes.
    outfits->SetHairstyle(Outfits::PUNK);
    outfits->SetBeard(Outfits::PUNK);
    outfits->SetOutfit(Outfits::PRISON);
    EXPECT_EQ(Dressed(), Clothes("PRISON"));
    // Works on the entry directly, past the controller. Only PRISON shows by now, so switching its
    // own parts decides the whole look.
    outfits->availableOutfits[6].ToggleAll(false);
    outfits->availableOutfits[6].ToggleHair(true);
    outfits->availableOutfits[6].ToggleBeard(true);
    EXPECT_EQ(Dressed(), "PRISON/Hair PRISON/Beard");
}

TEST_F(OutfitTest, TemplateChoicesApplyOutfitThenHairThenBeard) {
    MakeLevel();
    outfits->ApplyTemplateChoices();
    // Outfit 4 is SAMURAI, hairstyle 6 PRISON and beardstyle 0 HOBO. SetOutfit takes hair and
    // beard off, so applying the outfit last would leave the SAMURAI clothes alone.
    EXPECT_EQ(Dressed(), "HOBO/Beard " + Clothes("SAMURAI") + " PRISON/Hair");
}

TEST_F(OutfitTest, AnOutfitPastTheTemplateKeepsTheLookAndIsReported) {
    MakeLevel();
    outfits->SetOutfit(Outfits::THUG);
    outfits->SetHairstyle(Outfits::THUG);
    std::string before = Dressed();
    // The capture starts after the valid calls, so the three warnings counted below belong to the
    // three refused values.
    LogCapture logs;
    // Valid values run from 0 to 6: 7 is the first past the end, and -1 tries the other side.
    outfits->SetOutfit(static_cast<Outfits>(7));
    outfits->SetHairstyle(static_cast<Outfits>(-1));
    outfits->SetBeard(static_cast<Outfits>(12));
    EXPECT_EQ(Dressed(), before);
    EXPECT_EQ(outfits->outfit, 3);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Hero: no clothes for outfit 7"));
}

class SkinTest : public LooksTest {
protected:
    // Creating the character reads the saved alliance, so a test has to write the store before it
    // calls this.
    GameObject* Gangster() { return Instantiate(*content->FindTemplate("gangster")); }
    TempStore temp;
};

TEST_F(SkinTest, TheSavedAllianceChoosesTheSkinWhenTheCharacterIsCreated) {
    GameObject* before = Gangster();  // nothing saved yet
    auto* skin = before->GetComponent<SkinController>();
    EXPECT_EQ(Skins(before), "Brasks=7 Dragons=7");
    EXPECT_FALSE(skin->has_MC_chosen_gang);

    SaveManager::SaveAlliance(Factions::RED_DRAGONS);
    EXPECT_EQ(Skins(before), "Brasks=7 Dragons=7");  // read once, when created
    GameObject* after = Gangster();
    auto* dragon = after->GetComponent<SkinController>();
    EXPECT_EQ(Skins(after), "Brasks=0 Dragons=7");
    EXPECT_TRUE(dragon->has_MC_chosen_gang);
    EXPECT_EQ(dragon->currentSkin, Factions::RED_DRAGONS);
    // The index follows the order of the skins in the template: Brasks 0, Dragons 1.
    EXPECT_EQ(dragon->skinIndex, 1);

    // A new start of the game reads the same file.
    temp.Reopen();
    EXPECT_EQ(Skins(Gangster()), "Brasks=0 Dragons=7");
    SaveManager::SaveAlliance(Factions::DOPE_BRASKS);
    EXPECT_EQ(Skins(Gangster()), "Brasks=7 Dragons=0");

    // This character was made before the store was reopened. ChangeSkin switches it at once, with
    // no new save and no new character.
    dragon->ChangeSkin(Factions::DOPE_BRASKS);
    EXPECT_EQ(Skins(after), "Brasks=7 Dragons=0");
    EXPECT_EQ(dragon->skinIndex, 0);
}

TEST_F(SkinTest, ADamagedAllianceKeepsTheTemplateLookAndIsReported) {
    // Written straight under SaveManager's key to get a number that is no faction of the template,
    // which has skins for 0 and 1 only.
    temp.store().SetInt(SaveManager::kAlliance, 7);
    LogCapture logs;
    GameObject* gangster = Gangster();
    EXPECT_EQ(Skins(gangster), "Brasks=7 Dragons=7");
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Gangster: no skin for faction 7"));
    EXPECT_EQ(gangster->GetComponent<SkinController>()->currentSkin, Factions::DOPE_BRASKS);

    auto* skin = gangster->GetComponent<SkinController>();
    // ApplyTemplateChoices goes by this field and not by the stored 7, so Dragons alone is left
    // showing.
    skin->skinIndex = 1;
    skin->ApplyTemplateChoices();
    EXPECT_EQ(Skins(gangster), "Brasks=0 Dragons=7");
}

using BackgroundTest = LooksTest;

TEST_F(BackgroundTest, EachLocationShowsItsPicture) {
    GameObject* level = MakeLevel();
    auto* bg = level->Find("Background")->GetComponent<BackgroundController>();
    auto* renderer = level->Find("Background")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->sprite, content->Get<Sprite>("bg/0"));  // left as the template has it
    // Counts down because the renderer starts on bg/0: going up, the first step would pass even if
    // SetBackground did nothing.
    for (int b = 7; b >= 0; --b) {
        bg->SetBackground(static_cast<BackgroundController::BACKGROUND_TYPES>(b));
        EXPECT_EQ(renderer->sprite, content->Get<Sprite>("bg/" + std::to_string(b)));
        EXPECT_EQ(bg->background, b);
        EXPECT_EQ(bg->currentBG, static_cast<BACKGROUND_TYPES>(b));
    }
    bg->SetBackground(BackgroundController::BACKGROUND_TYPES::DUNGEON);
    EXPECT_EQ(renderer->sprite, content->Get<Sprite>("bg/7"));

    bg->background = 3;  // written, then applied, as the director may
    bg->ApplyTemplateChoices();
    EXPECT_EQ(renderer->sprite, content->Get<Sprite>("bg/3"));

    LogCapture logs;
    // Eight pictures make 0 to 7 valid, so 8 is refused, and the sprite and currentBG stay as
    // choice 3 left them.
    bg->SetBackground(static_cast<BACKGROUND_TYPES>(8));
    EXPECT_EQ(renderer->sprite, content->Get<Sprite>("bg/3"));
    EXPECT_EQ(bg->currentBG, BACKGROUND_TYPES::HOUSE);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Background: no background picture 8"));
}

}  // namespace
}  // namespace mw::test
