#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class ButtonCommon;
class CarStats;
class Label;
class Notification;
class RectTransform;
struct CarCorePartStatsUpgrade;
struct CarSkillValue;

/// One core part in the garage footer: its name, picture and level. The first tap selects it (it grows, shows
/// the next level's price and lets the skill rows preview the gain); a second tap pays and upgrades it; the video
/// button inside upgrades it for a watched video while one is on offer.
class CorePartButton : public Component {
public:
    static constexpr float kHeightWithVideo = 500.0f;  ///< Canvas units added to the selected button.
    static constexpr float kHeightPlain = 300.0f;
    static constexpr float kFaceRaiseWithVideo = 100.0f;  ///< Canvas units the upgrade face rises for the video.
    static constexpr int kVideoLevelLimit = 5;            ///< Videos pay for levels below this one.

    Ref<Notification> notification;
    Ref<RectTransform> unselectedContainer;
    Ref<Label> unselectedTitle;
    Ref<RectTransform> unselectedPartIconRoot;
    Ref<Label> unselectedLevelLabel;
    Ref<RectTransform> upgradeContainer;
    Ref<Label> upgradeTitle;
    Ref<RectTransform> upgradePartIconRoot;
    Ref<Label> upgradeLevelLabel;
    Ref<RectTransform> upgradePriceContainer;
    Ref<Label> upgradePrice;
    Ref<RectTransform> upgradeMaxContainer;
    Ref<RectTransform> videoButton;  ///< Shown only while a video can pay for the next level.

    CarStats* stats = nullptr;  ///< The car; the progress record owns it for the process's life.
    std::string ident;
    bool isActiveButton = false;
    bool isHidingUpgradeContainer = true;

    void Populate(CarStats& carStats, const std::string& partIdent, bool hideUpgradeContainer);
    void OnButtonPressed();
    void OnVideoButtonPressed();
    void OnCarCorePartButtonChange(CorePartButton* selected);
    void OnCarCorePartStatsUpgrade(const CarCorePartStatsUpgrade& upgrade, const std::vector<CarSkillValue>& skills);
    void ChangeButtonHeightAdderBasedOnVideoAvailability();
    /// A video may pay for this part's next level: one is on offer and the part is below the video limit and its
    /// last level.
    bool CanUpgradeByVideo() const;

    void Start() override;
    void OnDestroy() override;

private:
    ButtonCommon* Common() const;
    void Upgrade(bool fromVideo);

    bool _upgradeContainerLocalPositionInitialized = false;
    glm::vec3 _upgradeContainerLocalPosition{0.0f};
};

}  // namespace sv
