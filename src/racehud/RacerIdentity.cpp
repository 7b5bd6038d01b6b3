#include "racehud/RacerIdentity.h"

#include "race/car/Car.h"

namespace sv {

RacerIdentity RacerIdentity::Of(const Car& /*car*/) {
    return {};
}

}  // namespace sv
