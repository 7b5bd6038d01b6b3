#pragma once

#include "content/ui/WidgetKit.h"

namespace sv {

class FrozenBackdrop;
class WindowManager;
struct Bitmap;

/// What the interface showcase hands back for driving it.
struct UiShowcase {
    WindowManager* windowManager = nullptr;
    FrozenBackdrop* backdrop = nullptr;
};

/// A screen of the widget kit over a frozen picture of the game: header with balances, a radial gauge under a
/// clip, tagged text, rarities, the button palette, and the stacking test windows ready to open.
UiShowcase BuildUiShowcase(const Bitmap& backdrop);

/// A stylised still of a night circuit, standing in for a frozen frame of the race.
Bitmap PaintShowcaseBackdrop(int width, int height);

}  // namespace sv
