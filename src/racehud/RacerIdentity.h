#pragma once

#include <memory>
#include <string>

namespace sv {

class Car;
struct PlayerConfig;
struct Sprite;

/// Who drives a car, as the identity displays show it: the racer's name, flag and photo, and the car's make.
struct RacerIdentity {
    std::string name;
    std::string countryCode;
    std::shared_ptr<Sprite> flag;         ///< None when the country has no flag.
    std::shared_ptr<const Sprite> photo;  ///< None when the racer has no photo.
    std::string brandName;
    std::string modelName;
    std::shared_ptr<Sprite> brandLogo;

    static RacerIdentity Of(const Car& car);
    static RacerIdentity Of(const PlayerConfig& config);
};

}  // namespace sv
