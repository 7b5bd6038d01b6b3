// The menu's own windows: the message box and the recommended-rating warning.
#include "content/menu/MenuLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "menu/WindowMessage.h"
#include "menu/WindowRecommendedPR.h"
#include "ui/Label.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

constexpr glm::vec2 kMessageSize{1000.0f, 560.0f};
constexpr glm::vec2 kRecommendedSize{1100.0f, 620.0f};
constexpr float kMessageTextHeight = 220.0f;

// A wrapping text block of fixed height, 220 units, whatever its text; the caller gives the width
// that its window leaves. The label belongs to the column's object, so callers keep only a Ref to
// it.
Label& Paragraph(Node column, float width) {
    TextLook look = TextLook::Body();
    look.wrapping = true;
    Label& label = kit::MakeLabel(column.Rect(), "Message", look);
    Node(*label.rectTransform).Size({width, kMessageTextHeight});
    return label;
}

}  // namespace

// Besides returning the recipes, this ties each content class to its window type, so it must run
// before either window is opened by its class. MenuWindowRecipes calls it first while the scene is
// built.
std::vector<WindowPanelRecipe> MenuOwnWindowRecipes() {
    WindowTypes::Register<WindowMessage>(WindowType::Message);
    WindowTypes::Register<WindowRecommendedPR>(WindowType::RecommendedPR);
    std::vector<WindowPanelRecipe> recipes;
    // The recipe is filled by position, and its lambda captures nothing: the content is made only
    // when the lambda is called with a panel.
    recipes.push_back({WindowType::Message, kMessageSize, "Error", true, true, false, [](Node panel) {
                           auto& content = panel.Object().AddComponent<WindowMessage>();
                           Node column = panel.Column(
                               theme::kGapLarge, {theme::kPadding, theme::kPadding, theme::kPadding, theme::kPadding});
                           // The text is as wide as the column's inside: 1000 units less the
                           // padding at both sides.
                           content.messageLabel = Ref<Label>(&Paragraph(column, kMessageSize.x - 2 * theme::kPadding));
                       }});
    recipes.push_back(
        {WindowType::RecommendedPR, kRecommendedSize, "WindowRecommendedPRTitle", true, true, false, [](Node panel) {
             auto& content = panel.Object().AddComponent<WindowRecommendedPR>();
             Node column =
                 panel.Column(theme::kGapLarge, {theme::kPadding, theme::kPadding, theme::kPadding, theme::kPadding});
             Node warning = column.Icon(icons::kAlert, 90, theme::kPink);
             // A slot of 100 units round a 90-unit icon keeps a little air about it.
             warning.LayoutSize({100, 100});
             content._label = Ref<Label>(&Paragraph(column, kRecommendedSize.x - 2 * theme::kPadding));
             Node row = column.Row(theme::kGap);
             row.LayoutSize({kRecommendedSize.x - 2 * theme::kPadding, theme::kButtonHeight + 20});
             kit::ButtonNode garage = row.SecondaryButton("WindowRecommendedPRGarage");
             garage.Object().name = "RecommendedGarageButton";
             // Both buttons call the content component on this same panel, so handler and buttons
             // share one window.
             garage.WithIcon(icons::kWrench).OnClick(content, &WindowRecommendedPR::OnGaragePressed);
             kit::ButtonNode play = row.PrimaryButton("WindowRecommendedPRPlay");
             play.Object().name = "RecommendedPlayButton";
             play.WithIcon(icons::kFlag).OnClick(content, &WindowRecommendedPR::OnPlayPressed);
         }});
    return recipes;
}

}  // namespace sv
