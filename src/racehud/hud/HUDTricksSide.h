#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class GraphicMaskAnimator;
class Image;
class Label;
class Material;
class UnitSystem;
struct Trick;

/// One row of the side list: it counts a trick up while it runs, then turns into its money prize and leaves.
class HUDTrickSideRow : public Component {
public:
    Ref<Label> label;
    Ref<Image> sideImage;
    Ref<Image> maskRectangle;
    std::shared_ptr<Material> trickMaterial;
    std::shared_ptr<Material> prizeMaterial;
    Ref<GraphicMaskAnimator> startAnimator;
    Ref<GraphicMaskAnimator> prizeAnimator;
    Ref<GraphicMaskAnimator> hideAnimator;  ///< Deactivates the row when it finishes, which frees it.
    float minShowTime = 2.0f;               ///< Seconds (scaled) the count and the prize stay each.

    void ShowTrick(std::shared_ptr<Trick> trick);
    void Hide();
    const Trick* trick() const { return _trick.get(); }

    /// The row's text while the trick runs: its name and its count, in the units the type counts in.
    static std::string TrickText(const Trick& trick, const std::string& name, const UnitSystem* units, float fontSize);
    /// The prize line: "+" and the money with the soft-currency sprite, in the soft currency's colour.
    static std::string PrizeText(int money);

private:
    Routine UpdateSequence();
    void SetMaterial(const std::shared_ptr<Material>& material);

    std::shared_ptr<Trick> _trick;
};

/// The side list of the race HUD: each trick gets a row in race order as rows free up. It runs in the chase view
/// only (the tutorial race shows none). Slow and wheel-spin starts get no row.
class HUDTricksSide : public Component {
public:
    std::vector<Ref<HUDTrickSideRow>> rows;

    HUDTrickSideRow* GetAvailableRow() const;
    int lastTrickIndex() const { return _lastTrickIndex; }

    void Update() override;

private:
    int _lastTrickIndex = -1;
};

}  // namespace sv
