/*
 * Fills a message box through the window that holds it, and skips whichever of the bar, the title
 * or the message label is missing.
 */
#include "menu/WindowMessage.h"

#include "engine/ui/Image.h"
#include "ui/Label.h"
#include "ui/UIMaterials.h"
#include "ui/window/Window.h"

namespace sv {

void WindowMessage::Customize(const std::string& title, const std::string& message, Level level) {
    Window* window = GetWindow();
    Image* bar = window ? window->titleBackground.Get() : nullptr;
    // Info is left out so that the bar keeps its own material and colour; the other two levels
    // swap in the white material, if there is one, and then set their tint.
    if (bar && (level == Level::Error || level == Level::Warning)) {
        if (const auto& white = UIMaterials::Current().materialUIDefaultWhite) bar->SetMaterial(white);
        bar->color = level == Level::Error ? kErrorColor : kWarningColor;
    }
    if (Label* titleLabel = window ? window->title.Get() : nullptr) titleLabel->SetText(title);
    if (Label* label = messageLabel.Get()) label->SetText(message);
}

}  // namespace sv
