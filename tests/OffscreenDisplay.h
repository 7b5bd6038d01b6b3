#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/Display.h"

namespace sv::test {

/// A display with SDL's offscreen driver and no vsync, for tests that draw. A test program keeps one for its whole
/// run: contexts are slow to make and shaders to compile. The surface keeps the size it is made with.
inline std::unique_ptr<Display> MakeOffscreenDisplay(std::string title, glm::ivec2 size) {
    DisplaySettings settings;
    settings.title = std::move(title);
    settings.width = size.x;
    settings.height = size.y;
    settings.offscreen = true;
    settings.vsync = false;
    return std::make_unique<Display>(settings);
}

}  // namespace sv::test
