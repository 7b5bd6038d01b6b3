#pragma once

#include "menu/MenuPanel.h"

namespace sv {

class ShopScroll;

/// The menu's shop panel: the base panel's opening and closing, and the scroll through which the menu's deep
/// links move the shop.
class ShopPanel : public MenuPanel {
public:
    Ref<ShopScroll> shopScroll;

    ShopPanel() { type = Type::Shop; }
};

}  // namespace sv
