#pragma once

#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/scene/Component.h"

namespace sv {

class Dropdown;
class Image;
class InputField;
class Label;
class RoadTrackData;
struct Sprite;

/// The backend test scene: starts the game's backend client, shows its state and the install's user id, reads
/// and updates the user record, uploads a cup's ghosts from recording files and clears the stored identity, all
/// through the game's own queries and replies.
class NakamaTest : public Component {
public:
    static constexpr const char* kFlagCode = "ES";

    Ref<Label> statusLabel;
    Ref<Label> uuidLabel;
    Ref<InputField> nameInput;
    Ref<InputField> countryInput;
    Ref<Image> photo;
    bool uploadTest01 = true;
    Bitmap test01;
    Bitmap test02;
    Ref<Dropdown> cupDropdown;
    Ref<Dropdown> track01DropDown;
    Ref<Dropdown> track02DropDown;
    Ref<Dropdown> track03DropDown;
    Ref<InputField> carModelInput;
    Ref<InputField> carSkinInput;
    Ref<InputField> carWheelsInput;
    Ref<InputField> carPRInput;
    Ref<InputField> gameVersionInput;
    Ref<InputField> cupVersionInput;

    /// The text the status label shows for a client status; empty for a value it does not name.
    static std::string StatusText(int status);

    void ReadUser();
    void UpdateUser();
    /// False when nothing was sent (a number field or a track list not filled, or a recording unreadable).
    bool SaveCup();
    void Clear();
    void OnCupDropdownChanged(int value);
    void EnableAddTrackOptions(Dropdown& dropdown, const RoadTrackData& track);

    void ShowPicture(std::shared_ptr<Sprite> sprite);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _editorModeBefore = false;
};

}  // namespace sv
