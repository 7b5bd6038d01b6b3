#pragma once

#include <memory>

namespace sv {

class Material;

/// The shared interface materials that configurable widgets pick from: UI images in four shades and two additive
/// glows, and text faces in four shades. The theme fills them at start-up; a widget finding one empty leaves the
/// part's material unchanged.
struct UIMaterials {
    std::shared_ptr<Material> materialUIDefaultBase;
    std::shared_ptr<Material> materialUIDefaultDark;
    std::shared_ptr<Material> materialUIDefaultLight;
    std::shared_ptr<Material> materialUIDefaultWhite;
    std::shared_ptr<Material> materialUIAdditiveBase;
    std::shared_ptr<Material> materialUIAdditiveWhite;
    std::shared_ptr<Material> materialFontTextBase;
    std::shared_ptr<Material> materialFontTextLight;
    std::shared_ptr<Material> materialFontTextDark;
    std::shared_ptr<Material> materialFontTextWhite;

    static UIMaterials& Current();
};

}  // namespace sv
