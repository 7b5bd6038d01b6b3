/*
 * Fills the sibling Image's sprite on enabling and clears it on disabling; an unset `load` counts
 * as no sprite.
 */
#include "ui/graphics/SpriteWhileShown.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace sv {

void SpriteWhileShown::OnEnable() {
    if (Image* image = gameObject().GetComponent<Image>()) image->SetSprite(load ? load() : nullptr);
}

void SpriteWhileShown::OnDisable() {
    if (Image* image = gameObject().GetComponent<Image>()) image->SetSprite(nullptr);
}

}  // namespace sv
