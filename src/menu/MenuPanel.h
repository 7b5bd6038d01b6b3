#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace sv {

class Image;

/// The menu's main panels by number; also the payload of the hub's panel-change event.
enum class MenuPanelType : int { Multiplayer = 10, Events = 20, Shop = 30, Garage = 40 };

/// One of the menu's main panels. The menu shows one at a time below its header (MenuManager::SetActivePanel);
/// a panel that animates in and out overrides OpenPanel and ClosePanel.
class MenuPanel : public Component {
public:
    using Type = MenuPanelType;
    using Callback = std::function<void()>;

    Type type = Type::Multiplayer;
    Ref<Image> _darkener;  ///< Overlay whose alpha darkens the panel; may be absent.

    /// Shows the panel; the base calls `callback` at once.
    virtual void OpenPanel(Callback callback);
    /// Hides the panel's content (its object stays active); the base calls `callback` at once.
    virtual void ClosePanel(Callback callback);
    /// The darkener's alpha, its colour kept.
    void SetDarken(float opacity);
};

/// The events panel: an empty panel of its own type.
class EventsPanel : public MenuPanel {
public:
    void Awake() override;
};

/// A header button that switches to one panel.
class MenuPanelButton : public Component {
public:
    MenuPanel::Type type = MenuPanel::Type::Multiplayer;

    void OnButtonPressed();
};

}  // namespace sv
