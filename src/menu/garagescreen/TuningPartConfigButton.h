#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class CarStats;
class CarTuningPartStats;
class GarageFooter;
class HorizontalLayoutGroup;
class Image;
class RectTransform;

/// Selects one of the car's three tuning configurations.
class TuningPartConfigButton : public Component {
public:
    bool isShortcutButton = false;  ///< It belongs to the footer shortcut, not to the tuning panel.
    int configIndex = 0;
    bool isActiveButton = false;

    void InitializeWithIndex(int index);
    void OnButtonPressed();
    void OnTuningPartConfigButtonChange(TuningPartConfigButton* button);

    void Start() override;
    void OnDestroy() override;

private:
    void Mark(bool active);
};

/// One slot of the shortcut: the installed part's picture in a rarity-coloured frame.
class TuningPartConfigShortcutPartContainer : public Component {
public:
    Ref<RectTransform> partContainer;
    Ref<Image> edge;
    Ref<Image> corner;
};

/// The compact view of the car's tuning configurations in the core-parts mode: the three configuration buttons
/// and the three slots of the selected one.
class TuningPartConfigShortcut : public Component {
public:
    Ref<HorizontalLayoutGroup> _tuningPartsParent;
    Ref<TuningPartConfigButton> tuningPartConfigButtonTemplate;
    Ref<GarageFooter> footer;
    Ref<TuningPartConfigShortcutPartContainer> _partContainerTemplate;
    std::vector<Ref<TuningPartConfigShortcutPartContainer>> _partContainers;
    std::vector<Ref<TuningPartConfigButton>> _configButtons;

    void Populate(CarStats& carStats, int configIndex);
    /// Marks the buttons and shows the slots of a car's selected configuration (each time the garage opens).
    void Refresh(CarStats& carStats);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTuningPartConfigButtonChange(TuningPartConfigButton* button);
    void OnTuningPartInstall(CarStats* car, CarTuningPartStats* part, int slot);
    void OnTuningPartUninstall(CarStats* car, CarTuningPartStats* part, int slot);
};

}  // namespace sv
