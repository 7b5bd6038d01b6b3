#pragma once

namespace sv {

struct MenuLayout;

/// Joins the showroom to the menu: the touch surface and the viewer's picture on the home and garage panels, the
/// car list under the garage panel, and the pending-prize panel over the windows.
void BuildMenuShowroom(MenuLayout& layout);

}  // namespace sv
