/*
 * Swaps a chest picture for its car variant and writes the car's model name on it.
 */
#include "shop/ChestCarConverter.h"

#include "data/catalogue/InventoryData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/Label.h"

namespace sv {

void ChestCarConverter::ConvertToCarChest(const std::string& carIdent) {
    const InventoryData* inventory = InventoryData::instance();
    const CarData* car = inventory ? inventory->GetCarByIdent(carIdent) : nullptr;
    // Checked before anything is switched, so an unknown ident or a missing catalogue leaves the
    // picture as it was.
    if (!car) return;
    if (RectTransform* plain = chestContainer.Get()) plain->gameObject().SetActive(false);
    if (RectTransform* variant = carChestContainer.Get()) variant->gameObject().SetActive(true);
    if (Label* label = carLabel.Get()) label->SetText(car->modelName);
}

}  // namespace sv
