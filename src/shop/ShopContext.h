#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class NewChestPanel;
class ShopContent;
class ShopScroll;
class WindowManager;
struct Sprite;

/// The shades the shop's screens paint with by state; the interface's theme fills them when it installs itself.
struct ShopPalette {
    glm::vec4 dark{0.05f, 0.09f, 0.2f, 1.0f};
    glm::vec4 base{0.07f, 0.125f, 0.27f, 1.0f};
    glm::vec4 baseDarker{0.035f, 0.063f, 0.15f, 1.0f};
    glm::vec4 light{0.13f, 0.21f, 0.40f, 1.0f};
    glm::vec4 white{1.0f};
    glm::vec4 pistachio{0.55f, 0.86f, 0.27f, 1.0f};
    glm::vec4 pink{1.0f, 0.29f, 0.55f, 1.0f};
    glm::vec4 gold{1.0f, 0.77f, 0.0f, 1.0f};
    glm::vec4 textLight{0.96f, 0.98f, 1.0f, 1.0f};
    glm::vec4 textDark{0.05f, 0.09f, 0.2f, 1.0f};
    std::shared_ptr<Sprite> videoIcon;  ///< Beside the price of what a video pays for.
};

/// What the shop, chest and daily screens of a scene reach through one place: the scene's window manager, the
/// shop's content and scroll, the new-chest panel, and the menu's services that live outside the shop (the
/// pending-prize presentation, the switch to the shop panel) and the rewarded videos. The scene's builder fills it.
class ShopContext : public Component {
public:
    static Ref<ShopContext> instance;

    /// Rewarded-video placements of the shop and the chest slots (the video service's names).
    static constexpr std::string_view kFreeChestPlacement = "FreeChest";
    static constexpr std::string_view kSpeedupChestSlotPlacement = "SpeedupChestSlot";

    Ref<WindowManager> windowManager;
    Ref<ShopContent> shopContent;
    Ref<ShopScroll> shopScroll;
    Ref<NewChestPanel> newChestPanel;

    /// Shows the shop panel and runs `onShown` once it is on screen (at once when it already is).
    std::function<void(std::function<void()> onShown)> openShopPanel;

    /// Presents the queued pending prizes and runs `done` after the last; set by the menu's prize panel. While
    /// unset the prizes stay queued in the saved progress for the next presentation and `done` runs at once.
    static inline std::function<void(std::function<void()> done)> presentPendingPrizes;

    static inline ShopPalette palette;

    static WindowManager* Windows();
    static void ShowPendingPrizes(std::function<void()> done = {});
    /// Whether the placement has a rewarded video left in its window (none without the video service).
    static bool IsVideoAvailable(std::string_view placement);
    /// Plays a rewarded video of the placement; `done` hears once whether it was watched to the end.
    static void PlayVideo(std::string_view placement, std::function<void(bool watched)> done);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace sv
