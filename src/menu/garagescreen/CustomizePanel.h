#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/garagescreen/GaragePanel.h"

namespace sv {

class CanvasAnimationInOutWrapper;
class CarStats;
class CarWheelData;
class CarSkin;
class Image;
class RawImage;
class Texture;
class Notification;
class RectTransform;
class Transform;
class UIEffects;
struct RarityData;

/// A tab or an item of the customise mode.
enum class CustomizeType : int { Skin = 0, Wheels = 1 };

/// A footer tab of the customise mode: skins or wheels.
class CustomizeButton : public Component {
public:
    CustomizeType customizeType = CustomizeType::Skin;
    Ref<Notification> notification;
    bool isActiveButton = false;

    void OnButtonPressed();
    void OnCustomizeButtonChange(CustomizeButton* button);
    void OnCarSelect(const std::string& carIdent);
    /// Marks or unmarks the tab without raising the tab event.
    void Mark(bool active);

    void Start() override;
    void OnDestroy() override;
};

class CustomizeButtonsPanel;

/// One item of the customise list: a skin or a set of wheels, with its picture, lock, fitted mark and badge. The
/// first tap previews it; a second tap fits it when the player owns it.
class CustomizePanelButton : public Component {
public:
    /// The pictures of an item: a skin on the car, or a wheel. Filled by the garage's viewer.
    using PictureSource = std::function<std::shared_ptr<Texture>(CarStats& car, const CarSkin*, const CarWheelData*)>;
    static inline PictureSource pictureSource;

    Ref<RawImage> snapshotCar;
    Ref<RawImage> snapshotWheel;
    Ref<CanvasAnimationInOutWrapper> snapshotFadeInOutWrapper;
    Ref<RectTransform> installed;
    Ref<Image> lockedIcon;
    Ref<Image> darkener;
    Ref<Notification> notification;

    bool isActiveButton = false;
    CarStats* carStats = nullptr;
    const CarSkin* carSkin = nullptr;
    const CarWheelData* carWheelData = nullptr;
    const RarityData* rarity = nullptr;

    CustomizeType customizeType() const { return _customizeType; }
    void Populate(CarStats& stats, const CarSkin* skin, const CarWheelData* wheelData, bool needButtonFadeAnimation);
    void FadeOut();
    void OnButtonPressed();
    void OnCustomizePanelButtonChange(CustomizePanelButton* chosen);
    bool IsOwned() const;
    bool IsFitted() const;

    void Start() override;
    void OnDestroy() override;

private:
    void OnSkinChange(const CarSkin* skin);
    void OnWheelsChange(const CarWheelData* wheels);
    CustomizeType _customizeType = CustomizeType::Skin;
};

/// The list of the car's skins or wheels.
class CustomizeButtonsPanel : public Component {
public:
    Ref<UIEffects> effects;
    Ref<CustomizePanelButton> _buttonTemplate;
    std::vector<Ref<CustomizePanelButton>> buttons;

    void PopulateButtons(CarStats& carStats, CustomizeType type, bool needButtonsFadeAnimation);
    void ButtonsFadeOut();
    void ResetToDefault();
    /// Marks the fitted item of a tab's kind as the selected one.
    void SelectFitted(CustomizeType type);
};

/// The garage's customise mode: the skins and wheels of the current car as pictures, previewed on the car with
/// a tap and fitted with a second tap.
class CustomizePanel : public GaragePanel {
public:
    Ref<CustomizeButton> defaultCustomizeButtonOnOpen;
    Ref<CustomizeButtonsPanel> customizeButtonsPanel;

    CustomizePanel() { _garageType = GarageType::Tuning; }

    void OnCustomizePanelPressed();
    void Open(bool needsFooterChange);
    void Close(GarageType garageType, std::function<void()> callback);
    void HardCloseOnHeaderNavigation();

    void Start() override;
    void OnDestroy() override;

private:
    void OnCustomizeButtonChange(CustomizeButton* button);
};

}  // namespace sv
