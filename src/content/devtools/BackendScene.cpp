// The backend test scene: the client's status and user id, the user record (name, country, picture), a cup with a
// recording per track and the car sent with its ghosts, and the four actions.
#include "content/devtools/DevToolsKit.h"
#include "content/devtools/ToolSceneBuilders.h"
#include "content/garagescreen/GarageLayoutParts.h"
#include "content/ui/Theme.h"
#include "devtools/NakamaTest.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "ui/Label.h"

namespace sv {
namespace {

using garagelayout::At;
using garagelayout::Fill;
using kit::Anchor;
using kit::Node;

// Used as both width and height. It must be at least 2, since the blend divides by twice the side
// less one.
constexpr int kPictureSide = 64;  ///< Pixels of the two test pictures.
// The taller column, the ghosts, asks for eight rows of 72, a button row of 90 and eight gaps of
// 12: 762 of the 820 units.
constexpr glm::vec2 kColumn{820.0f, 820.0f};
constexpr float kRowHeight = 72.0f;
constexpr glm::vec2 kCaption{260.0f, kRowHeight};
// Caption and field take 260 + 520 = 780 of the column's 820 units, which leaves 40 for the gap
// between them.
constexpr glm::vec2 kField{520.0f, kRowHeight};

/// A test picture: a diagonal blend between two colours.
Bitmap TestPicture(glm::vec4 from, glm::vec4 to) {
    Bitmap picture(kPictureSide, kPictureSide);
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            // Runs from 0 at the first pixel to 1 at the last: x = y = 63 gives 126 / 126, and x =
            // 63, y = 0 gives one half.
            float t = float(x + y) / float(2 * (kPictureSide - 1));
            glm::vec4 c = from + (to - from) * t;
            // Four bytes per pixel, row after row: x = 2, y = 1 starts at (64 + 2) * 4 = 264.
            std::size_t i = (std::size_t(y) * kPictureSide + x) * 4;
            // Adding a half rounds to the nearest byte, so 0.5 becomes 128. The colours must lie
            // within 0 to 1 to fit the byte.
            for (int k = 0; k < 4; ++k) picture.rgba[i + k] = static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
        }
    }
    return picture;
}

// Returns the row with its caption already in it, so the control that the caller adds next follows
// the caption.
Node Line(Node column, std::string_view captionKey) {
    Node row = column.Row(theme::kGap);
    row.Size({kColumn.x, kRowHeight});
    devkit::Caption(row, captionKey, kCaption);
    return row;
}

}  // namespace

void BuildBackendScene() {
    devkit::ToolFrame frame = devkit::BuildToolFrame("Backend", "devtools.scene.backend", true);
    // The content object is still inactive here, so the component can be given its controls one by
    // one below before it wakes.
    auto& test = frame.content.Object().AddComponent<NakamaTest>();
    test.test01 = TestPicture(theme::kTeal, theme::kNavy);
    test.test02 = TestPicture(theme::kGold, theme::kPink);

    Node left = At(frame.content, "User", Anchor::Left, kColumn, {theme::kPadding, 0});
    Node user = left.Column(12);
    // Relies on Column having put a vertical layout group on the node.
    user.Object().GetComponent<VerticalLayoutGroup>()->childAlignment = TextAnchor::UpperCenter;
    test.statusLabel = devkit::ValueLabel(Line(user, "devtools.backend.status"), "StatusLabel", kField);
    test.uuidLabel = devkit::ValueLabel(Line(user, "devtools.backend.uuid"), "UuidLabel", kField, 26);
    test.nameInput = devkit::MakeTextField(Line(user, "devtools.backend.name"), "NameInput", kField);
    test.countryInput = devkit::MakeTextField(Line(user, "devtools.backend.country"), "CountryInput", kField);
    Node pictureRow = Line(user, "devtools.backend.photo");
    Node picture = pictureRow.Child("Photo");
    picture.Size({120, kRowHeight});
    Image& photo = Fill(picture, "", glm::vec4(0.0f), false);  // shown once it has a picture
    // The test pictures are square while the box is 120 by 72, so without this they would be
    // stretched.
    photo.preserveAspect = true;
    test.photo = photo;
    Node spacer = pictureRow.Child("Spacer");
    // Fills the rest of the field's width: 120 for the picture, one gap and the spacer add up to
    // 520, which lines this row up with the others.
    spacer.Size({kField.x - 120 - theme::kGap, kRowHeight});
    Node userButtons = user.Row(theme::kGap);
    userButtons.Size({kColumn.x, 90});
    devkit::Button(userButtons, "ReadUserButton", "devtools.backend.read").OnClick(test, &NakamaTest::ReadUser);
    devkit::Button(userButtons, "UpdateUserButton", "devtools.backend.update").OnClick(test, &NakamaTest::UpdateUser);
    devkit::Button(userButtons, "ClearButton", "devtools.backend.clear").OnClick(test, &NakamaTest::Clear);

    Node right = At(frame.content, "Ghosts", Anchor::Right, kColumn, {-theme::kPadding, 0});
    Node ghosts = right.Column(12);
    ghosts.Object().GetComponent<VerticalLayoutGroup>()->childAlignment = TextAnchor::UpperCenter;
    test.cupDropdown = devkit::MakeDropdown(Line(ghosts, "devtools.backend.cup"), "CupList", kField);
    test.track01DropDown = devkit::MakeDropdown(Line(ghosts, "devtools.backend.track1"), "Track1List", kField);
    test.track02DropDown = devkit::MakeDropdown(Line(ghosts, "devtools.backend.track2"), "Track2List", kField);
    test.track03DropDown = devkit::MakeDropdown(Line(ghosts, "devtools.backend.track3"), "Track3List", kField);
    test.carModelInput = devkit::MakeTextField(Line(ghosts, "devtools.backend.car"), "CarModelInput", kField);
    test.carSkinInput = devkit::MakeTextField(Line(ghosts, "devtools.backend.skin"), "CarSkinInput", kField);
    test.carWheelsInput = devkit::MakeTextField(Line(ghosts, "devtools.backend.wheels"), "CarWheelsInput", kField);
    Node numbers = Line(ghosts, "devtools.backend.numbers");
    // Three fields take 480 units; with the caption's 260 that leaves 80 of the column's 820 for
    // the three gaps.
    constexpr glm::vec2 kNumber{160.0f, kRowHeight};
    test.carPRInput = devkit::MakeNumberField(numbers, "CarPRInput", kNumber);
    test.gameVersionInput = devkit::MakeNumberField(numbers, "GameVersionInput", kNumber);
    test.cupVersionInput = devkit::MakeNumberField(numbers, "CupVersionInput", kNumber);
    Node send = ghosts.Row(theme::kGap);
    send.Size({kColumn.x, 90});
    kit::ButtonNode save = send.PrimaryButton("devtools.backend.save");
    save.Object().name = "SaveCupButton";
    // The lambda refers to the component itself, which sits on the content object that also holds
    // this button.
    save.OnClick(test, [&test] { test.SaveCup(); });
}

}  // namespace sv
