#pragma once

#include <vector>

#include "menu/garagescreen/GaragePanel.h"

namespace sv {

class GraphicMaskAnimator;
class TuningPartConfigButton;
class TuningPartDescriptionPanel;
class TuningPartsPanel;

/// The garage's tuning mode: the list of the car's tuning parts, the selected part's details, and the three
/// configuration buttons. It opens over the car and swaps the footer to the three tuning slots.
class TuningPanel : public GaragePanel {
public:
    static constexpr float kTintSeconds = 0.3f;

    Ref<TuningPartsPanel> tuningPartsPanel;
    Ref<TuningPartDescriptionPanel> tuningPartDescriptionPanel;
    Ref<TuningPartConfigButton> tuningPartConfigButtonTemplate;
    std::vector<Ref<TuningPartConfigButton>> tuningPartConfigButtons;

    void GarageAwakeTuning();
    void OnTuningButtonPressed();
    void Open(bool needsFooterChange);
    void Close(GarageType garageType, std::function<void()> callback);
    void HardCloseOnHeaderNavigation();

    void Start() override;
    void OnDestroy() override;

private:
    void OnTuningPartConfigButtonChange(TuningPartConfigButton* button);
    void OnConfigFooterOut(GraphicMaskAnimator* animator);
    void OnConfigFooterIn(GraphicMaskAnimator* animator);
    void TintViewer(glm::vec4 color, float seconds);
};

}  // namespace sv
