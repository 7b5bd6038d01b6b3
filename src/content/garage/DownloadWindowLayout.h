#pragma once

#include "content/ui/WindowShell.h"

namespace sv {

/// The download window's content: the message, the size, the spinner while the size is asked, the progress bar,
/// and Download, Continue and Cancel.
WindowPanelRecipe DownloadWindowRecipe();

}  // namespace sv
