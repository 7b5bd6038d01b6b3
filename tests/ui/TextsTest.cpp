// Rich-text tags as the builder writes them, labels' pushes, and the language data: fallbacks, the stored choice,
// and shipped locales that are complete and drawable.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "engine/platform/Preferences.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"

namespace sv {
namespace {

// Each Set call wraps what has been built so far, so the last call ends up outermost: SetSize
// followed by SetUnbreakable puts nobr around size.
TEST(RichTextTest, TagsNestInCallOrder) {
    using R = RichText;
    struct Case {
        std::string built;
        const char* expected;
    };
    // The vertical offset is a minus flag, a whole part and the digits after the point, written as
    // they are: {true, 0, 5} is -0.5, not -0.05. Line height is appended after the text without a
    // closing tag. Currencies 0 and 1 map to sprites 1 and 0, 2 stays 2, and 7 adds nothing.
    // Colour channels are scaled by 255 and rounded: 0.77 gives 196.35, so C4, and 0.5 gives
    // 127.5, so 80.
    const Case cases[] = {
        {R::Create("5").SetSize(135, R::SizeFormat::Percentage).SetUnbreakable().ToString(),
         "<nobr><size=135%>5</size></nobr>"},
        {R::Create("a").SetSize(40.5f, R::SizeFormat::Normal).ToString(), "<size=40.5>a</size>"},
        {R::Create("x").SetVOffset({true, 0, 5}).ToString(), "<voffset=-0.5em>x</voffset>"},
        {R::Create("x").SetVOffset({false, 1, 25}).ToString(), "<voffset=1.25em>x</voffset>"},
        {R::Create("x").SetLineHeightPercentage(80).ToString(), "x<line-height=80%>"},
        {R::Create("9").SetCharacterSpacing(0.6f, R::SpacingFormat::Mono).ToString(), "<mspace=0.6em>9</mspace>"},
        {R::Create("9").SetCharacterSpacing(2, R::SpacingFormat::Char).ToString(), "<cspace=2em>9</cspace>"},
        {R::Create().AddCurrencySprite(CurrencyType{1}, true).ToString(), "<sprite index=0 tint=1>"},
        {R::Create().AddCurrencySprite(CurrencyType{0}, false).AddString(" 120").ToString(), "<sprite index=1> 120"},
        {R::Create().AddCurrencySprite(CurrencyType{2}, false).ToString(), "<sprite index=2>"},
        {R::Create("k").AddCurrencySprite(CurrencyType{7}, false).ToString(), "k"},
        {R::Create("go").SetColor({1.0f, 0.77f, 0.0f, 1.0f}).ToString(), "<color=#FFC400FF>go</color>"},
        {R::Create("t").SetColor({0.1f, 0.75f, 0.64f, 0.5f}).SetSize(80, R::SizeFormat::Normal).ToString(),
         "<size=80><color=#1ABFA380>t</color></size>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

class LabelTest : public test::UiTest {
protected:
    void SetUp() override { SetUpEngine(false); }
    // Builds a label by hand the way a template would hold it: two Text children, each with a
    // font, then wired to the label's two references. The label component exists before its
    // references do, so nothing can have been pushed at creation.
    Label& MakeLabel() {
        GameObject& go = GameObject::CreateWith<RectTransform>("Label");
        Label& label = go.AddComponent<Label>();
        for (const char* name : {"Glow", "Text"}) {
            GameObject& child = GameObject::CreateWith<RectTransform>(name, &go.transform());
            Text& t = child.AddComponent<Text>();
            t.SetFont(font);
            (std::string(name) == "Glow" ? label.glowMesh : label.textMesh) = Ref<Text>(&t);
        }
        return label;
    }
    // Loaded anew for each test from an absolute path, so these tests need the Roboto fonts
    // installed on the machine.
    std::shared_ptr<Font> font = Font::Load("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf");
};

TEST_F(LabelTest, PushesEveryPropertyToBothTextsAndWrapsFixedWidthDigits) {
    Label& label = MakeLabel();
    EXPECT_EQ(label.GetTextMesh()->GetText(), "") << "a label from a template pushes nothing by itself";
    label.SetCharacterFixedWidthPx(40);
    label.SetCharacterFixedWidth(true);
    label.SetText("12:30");
    // The upper case and the size of 80 are the label's own defaults, since the test sets neither.
    // The glow text receives everything too, even though its object is still inactive, so turning
    // the glow on later shows current text.
    for (Text* t : {label.GetTextMesh(), label.GetGlowMesh()}) {
        EXPECT_EQ(t->GetText(), "<mspace=40px>12:30</mspace>");
        EXPECT_TRUE(t->Settings().upperCase);
        EXPECT_FLOAT_EQ(t->Settings().fontSize, 80.0f);
    }
    EXPECT_FALSE(label.GetGlowMesh()->gameObject().ActiveSelf());
    label.SetAutoSize(true);
    label.SetMinFontSizePercentage(0.5f);
    // The minimum is a fraction of the label's font size, 0.5 x 80 = 40, and the maximum is the
    // font size itself.
    EXPECT_FLOAT_EQ(label.GetGlowMesh()->Settings().minFontSize, 40.0f);
    EXPECT_FLOAT_EQ(label.GetGlowMesh()->Settings().maxFontSize, 80.0f);
    label.SetGlowEnabled(true);
    EXPECT_TRUE(label.GetGlowMesh()->gameObject().ActiveSelf());
}

// The skip is observed indirectly: the text mesh is given a size the label does not know about,
// and any push from the label would overwrite it.
TEST_F(LabelTest, AGaugeWritesItsTextOnlyWhenItChanges) {
    Label& label = MakeLabel();
    label.SetFontSize(50);
    Label& fresh = MakeLabel();
    // Passing the label its own text shows that equality alone is not enough to skip; the label
    // must also have pushed at least once.
    fresh.SetTextIfChanged(fresh.GetText());
    EXPECT_EQ(fresh.GetTextMesh()->GetText(), fresh.GetText()) << "a label that has pushed nothing pushes its text";

    label.SetTextIfChanged("42");
    EXPECT_EQ(label.GetTextMesh()->GetText(), "42");
    // The same text again pushes nothing: a size set on the text itself stays.
    TextSettings s = label.GetTextMesh()->Settings();
    // 20 serves as a marker because the label holds 50. It survives the repeated "42" and is
    // replaced by 50 when "43" causes a full push of all properties, not just the text.
    s.fontSize = 20.0f;
    label.GetTextMesh()->SetSettings(s);
    label.SetTextIfChanged("42");
    EXPECT_FLOAT_EQ(label.GetTextMesh()->Settings().fontSize, 20.0f);
    label.SetTextIfChanged("43");
    EXPECT_EQ(label.GetTextMesh()->GetText(), "43");
    EXPECT_FLOAT_EQ(label.GetTextMesh()->Settings().fontSize, 50.0f);
}

// Localization and PlayerPrefs hold static state, so no engine is needed here, but each test has
// to begin and end with both emptied.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One file per process: the suites' tests run in parallel processes.
        PlayerPrefs::UseFile(std::filesystem::path(SORVANTA_BUILD_DIR) /
                             ("ui-test-prefs-" + std::to_string(::getpid()) + ".json"));
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        Localization::Clear();
        // The error code overload keeps remove from throwing, whatever state the file is in when
        // the test ends.
        std::error_code ignored;
        std::filesystem::remove(PlayerPrefs::File(), ignored);
    }
};

TEST_F(LocalizationTest, MissingTextsShowTheKeyAndLoadedDataReportsThem) {
    Localization::Clear();
    EXPECT_EQ(LocalizationUtil::Get("Play"), "Play") << "without language data, the key";
    ASSERT_TRUE(Localization::LoadLanguage(
        R"({"language": {"code": "en", "name": "English"}, "texts": {"go": "Go!", "empty": ""}})", "test"));
    EXPECT_EQ(LocalizationUtil::Get("go"), "Go!");
    // Loading under the same language code merges into the existing table: "go" from the first
    // file and "stop" from this one can both be read afterwards.
    ASSERT_TRUE(Localization::LoadLanguage(
        R"({"language": {"code": "en", "name": "English"}, "texts": {"stop": "Stop"}})", "second file of a language"));
    EXPECT_EQ(LocalizationUtil::Get("go"), "Go!") << "a language's second file adds to its first";
    EXPECT_EQ(LocalizationUtil::Get("stop"), "Stop");
    // Counting begins here, so the lookup made earlier without language data is not part of the
    // total.
    test::ExpectLoggedErrors errors;
    EXPECT_EQ(LocalizationUtil::Get("Play"), "Play");
    EXPECT_EQ(LocalizationUtil::Get("empty"), "empty") << "an empty text falls back to the key too";
    EXPECT_EQ(LocalizationUtil::Get("Play"), "Play");
    // Three lookups give two lines: one for "Play", one for "empty", and none for the second
    // "Play".
    EXPECT_EQ(errors.lines.size(), 2u) << "each missing key is reported once, so that tests see it";
    // This helper differs from Get: for a missing key it returns an empty string, so a caller
    // cannot rely on it to show the key.
    EXPECT_EQ(StringExtensions::Localize("Play"), "");
}

TEST_F(LocalizationTest, ChoiceIsStoredOnceAndAppliedOnlyWhenSwitched) {
    test::LoadShippedLocales("en");
    setenv("LANG", "fr_FR.UTF-8", 1);
    // LC_ALL and LC_MESSAGES take precedence over LANG, so a value inherited from the machine
    // running the tests would hide the one set above.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(Localization::DeviceLanguage(), "fr");
    EXPECT_EQ(LocalizationUtil::GetCurrentLanguage(), "fr") << "first use stores the device's shipped language";
    EXPECT_EQ(PlayerPrefs::GetString("LU_LANGUAGE"), "fr");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(LocalizationUtil::GetCurrentLanguage(), "fr") << "later calls keep the stored choice";
    // Erasing the stored choice makes the next call a first use again, so the device language is
    // consulted once more.
    PlayerPrefs::DeleteAll();
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(LocalizationUtil::GetCurrentLanguage(), "en") << "a device language not shipped falls back";
    LocalizationUtil::SetCurrentLanguage("de");
    EXPECT_EQ(LocalizationUtil::GetCurrentLanguage(), "de");
    EXPECT_EQ(LocalizationUtil::Get("showcase.buy"), "Buy") << "storing a choice does not switch the texts";
    // Switching is a separate step from storing: until this call the texts remain in English, the
    // language activated at the top of the test.
    ASSERT_TRUE(Localization::SetActiveLanguage(LocalizationUtil::GetCurrentLanguage()));
    EXPECT_EQ(LocalizationUtil::Get("showcase.buy"), "Kaufen");
    EXPECT_EQ(LocalizationUtil::GetLanguageNameFromCode("fr"), "Français");
    // An unknown code is returned as its own name, while activating the same unknown code is
    // refused with false.
    EXPECT_EQ(LocalizationUtil::GetLanguageNameFromCode("xx"), "xx");
    EXPECT_FALSE(Localization::SetActiveLanguage("xx"));
}

TEST_F(LocalizationTest, ShippedLanguagesAreCompleteAndEveryCharacterIsDrawn) {
    test::LoadShippedLocales("en");
    ASSERT_GE(Localization::Languages().size(), 3u);
    FontLibrary fonts({"/usr/share/fonts/truetype/roboto/unhinted"});
    std::vector<std::shared_ptr<Font>> faces = {fonts.Get("Roboto-Regular"), fonts.Get("RobotoCondensed-BoldItalic"),
                                                fonts.Get("RobotoCondensed-Bold")};
    const std::vector<std::string> keys = Localization::Keys("en");
    for (const LanguageInfo& language : Localization::Languages()) {
        // Compares the lists element by element, so both an extra and a missing key in a
        // translation fail here, as does a different order.
        EXPECT_EQ(Localization::Keys(language.code), keys) << language.code << " has the same keys as English";
        for (const std::string& key : keys) {
            const std::string* text = Localization::Text(language.code, key);
            // Has to be an assertion that ends the test, because the pointer is dereferenced next;
            // it is null when a language lacks the key.
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->empty()) << language.code << ":" << key;
            // The text is decoded to code points first, since one accented letter takes several
            // bytes in UTF-8 and must be looked up as a single character.
            for (char32_t c : DecodeUtf8(*text)) {
                // Each face is asked separately: a character present in the regular face but
                // absent from a condensed one still fails, and the message names the face.
                for (const auto& face : faces) {
                    EXPECT_TRUE(face->HasCharacter(c)) << language.code << ":" << key << " U+" << std::hex
                                                       << std::uint32_t(c) << " in " << face->Name();
                }
            }
        }
    }
}

}  // namespace
}  // namespace sv
