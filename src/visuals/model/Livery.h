#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sv {

/// One layer of a paint scheme, drawn over the ones before it on the painted parts of the body.
struct LiveryLayer {
    enum class Kind {
        Stripes,     ///< Twin stripes along the centre line, over nose, bonnet, roof, deck and tail.
        Band,        ///< A band along the flanks between two heights, optionally sloping.
        LowerTone,   ///< Everything below a height in the second colour.
        RoofTone,    ///< The roof in the second colour.
        BonnetTone,  ///< The bonnet (top surfaces ahead of `z.x`) in the colour.
        Number,      ///< A roundel with a racing number on both doors and on the roof.
        Fade,        ///< The base colour fading into the colour along the length, in halftone dots.
        Pinstripe,   ///< A thin line a little below the shoulder.
        Chequer,     ///< A chequered band on the flanks.
        Banner,      ///< A strip across the top of the rear glass, with lettering.
        Lettering,   ///< A word on both flanks.
    };
    Kind kind = Kind::Stripes;
    glm::vec3 color{1.0f};
    glm::vec3 color2{0.05f};
    float width = 0.28f;           ///< Stripes: each stripe; Pinstripe: the line; units.
    float gap = 0.12f;             ///< Stripes: between the two.
    glm::vec2 y{0.55f, 0.8f};      ///< Heights of bands, lettering and the lower tone's split (x).
    glm::vec2 z{-100.0f, 100.0f};  ///< Length span.
    float slope = 0.0f;            ///< Height gained per unit of length towards the front.
    float size = 0.36f;            ///< Number: roundel radius; Chequer: cell size.
    glm::vec2 at{0.0f, 0.7f};      ///< Number: (z, y) of the door roundels.
    std::optional<float> roofZ;    ///< Number: z of the roof roundel.
    std::string text;
};

/// A skin's paint scheme.
struct Livery {
    std::string ident;
    std::string name;
    glm::vec3 base{0.8f, 0.1f, 0.1f};
    bool matte = false;
    glm::vec3 trim{0.035f, 0.035f, 0.04f};  ///< Sills, splitter, diffuser, arch lips.
    glm::vec3 caliper{0.85f, 0.1f, 0.08f};
    std::string plate = "SV 001";
    std::vector<LiveryLayer> layers;
};

}  // namespace sv
