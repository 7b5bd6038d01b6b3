#pragma once

namespace sv {

class SceneManager;

/// The scene that shows the shop's screens outside the menu: a home strip with the special offers, the daily
/// reward, the cups chest, the daily missions and the chest slots; the shop panel; and their windows.
inline constexpr const char* kShopShowcaseScene = "ShopShowcase";
void RegisterShopShowcaseScene(SceneManager& scenes);

}  // namespace sv
