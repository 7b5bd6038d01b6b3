#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace sv {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A sprite on a canvas: stretched, nine-sliced, or filled (a bar or a radial sweep).
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  ///< nullptr draws a plain colour.
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;  ///< 0..1.
    int fillOrigin = 0;       ///< Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
                              ///< 2 top, 3 left.
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.0f;  ///< Scales sliced borders.

    std::shared_ptr<Texture> MainTexture() const override;
    void SetFillAmount(float amount);
    void SetSprite(std::shared_ptr<Sprite> s);
    /// The sprite's size in canvas units, for layouts.
    glm::vec2 PreferredSize() const;
    /// A plain colour's whole rectangle, or what its sprite's opaque inset covers, stretched or sliced.
    bool OpaqueRect(sv::Rect& local, float& texelsPerUnit) const override;

protected:
    void PopulateMesh(UIMesh& mesh) override;

private:
    /// Its rectangle, narrowed to the sprite's aspect when it keeps it.
    sv::Rect DrawnRect() const;
    /// The lines between the nine slices, across and up, in `r`.
    void SliceLines(sv::Rect r, float xs[4], float ys[4]) const;
    void Simple(UIMesh& mesh, sv::Rect r, glm::vec4 uv) const;
    void Sliced(UIMesh& mesh, sv::Rect r, glm::vec4 uv) const;
    void Filled(UIMesh& mesh, sv::Rect r, glm::vec4 uv) const;
};

/// A whole texture on a canvas, with its own UV rectangle (render textures, snapshots).
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;  ///< A picture or a render texture.
    sv::Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    std::shared_ptr<Texture> MainTexture() const override { return texture; }
    /// Leaves the bottom `share` of its height out of its quad, for rows that opaque interface drawn after it hides:
    /// the rasteriser shades every pixel a quad covers, even those its shader then discards. 0 draws it whole.
    void SetUndrawnBelow(float share);
    float UndrawnBelow() const override { return _undrawnBelow; }

protected:
    void PopulateMesh(UIMesh& mesh) override;

private:
    float _undrawnBelow = 0.0f;
};

}  // namespace sv
