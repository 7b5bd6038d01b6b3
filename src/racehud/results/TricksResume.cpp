#include "racehud/results/TricksResume.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {

void TricksResume::Show() {
    gameObject().SetActive(true);
}

}  // namespace sv
