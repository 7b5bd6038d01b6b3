#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "visuals/model/TextStamp.h"

namespace sv {

struct BodyMark;
struct CarBody;
struct CarShape;
struct Livery;
struct Bitmap;

/// Paints a car body's texture: the livery on the paintwork, the dark trim low down and in the arches, and the
/// model's marks (glass, lamps, grille, vents, plates, badges) on top. Every texel is painted from the surface
/// point that the texture maps onto it, so edges stay sharp at any size.
class CarPainter {
public:
    /// A point of the body surface as the texture sees it.
    struct Sample {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        float zone = 0.0f;
        glm::vec2 surface{0.0f};  ///< Atlas coordinates in units: an even grid over the skin.
        float pixel = 0.01f;      ///< Units one texel covers.
    };

    CarPainter(const CarShape& shape, const Livery& livery);
    ~CarPainter();

    /// Colour (RGB) and surface code (A, see CarSurface) of one surface point.
    glm::vec4 Paint(const Sample& s) const;

    /// The whole texture: `size` texels square, rows bottom up. Uses up to `threads` worker threads.
    Bitmap Bake(const CarBody& body, int size, int threads = 4) const;

private:
    glm::vec4 PaintLivery(const Sample& s) const;
    void PaintTrim(const Sample& s, glm::vec4& c) const;
    void PaintMark(const BodyMark& mark, std::size_t index, const Sample& s, glm::vec4& c) const;
    void PaintOverlays(const Sample& s, glm::vec4& c) const;

    const CarShape& _shape;
    const Livery& _livery;
    std::vector<std::unique_ptr<TextStamp>> _markText;   ///< By mark index; null for marks without text.
    std::vector<std::unique_ptr<TextStamp>> _layerText;  ///< By layer index.
    float _atlasScale = 1.0f;
};

}  // namespace sv
