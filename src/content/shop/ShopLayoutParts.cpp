/*
 * Holds the two small builders shared by the shop's layouts, one for a tinted backing and one for
 * a label whose text comes later.
 */
#include "content/shop/ShopLayoutParts.h"

#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/Label.h"

namespace sv::shoplayout {

Image& Flat(kit::Node node, glm::vec4 color, float pixelsPerUnit) {
    Image& image = node.Object().AddComponent<Image>();
    image.SetSprite(UiAssets::Get().SpriteNamed("button_flat"));
    image.type = ImageType::Sliced;
    image.pixelsPerUnitMultiplier = pixelsPerUnit;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Label& ValueLabel(kit::Node parent, std::string_view name, const kit::TextLook& look, glm::vec4 insets) {
    // Created with empty text and renamed afterwards, so the objects can be told apart in the
    // scene tree.
    kit::Node node = parent.Value("", look);
    node.Object().name = name;
    node.Fill(insets);
    return *node.AsLabel();
}

}  // namespace sv::shoplayout
