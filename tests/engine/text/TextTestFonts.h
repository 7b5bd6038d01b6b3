#pragma once

#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sv::test {

/// The game's faces as Debian installs them.
inline const std::string kRobotoFolder = "/usr/share/fonts/truetype/roboto/unhinted/";
inline const std::string kRegularFace = kRobotoFolder + "RobotoTTF/Roboto-Regular.ttf";
inline const std::string kHeadingFace = kRobotoFolder + "RobotoCondensed-BoldItalic.ttf";
inline const std::string kIconFace =
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";

/// One regular face shared by the tests that only read from it (loading and rendering glyphs is the slow part).
inline std::shared_ptr<Font> SharedRegularFont() {
    static std::shared_ptr<Font> font = Font::Load(kRegularFace);
    return font;
}

}  // namespace sv::test
