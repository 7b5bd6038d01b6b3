// The menu's own windows: the message box and the recommended-rating warning.
#include "content/menu/MenuLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/WindowMessage.h"
#include "menu/WindowRateUs.h"
#include "menu/WindowRecommendedPR.h"
#include "ui/Label.h"
#include "ui/LocalizedBinders.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

constexpr glm::vec2 kMessageSize{1000.0f, 560.0f};
constexpr glm::vec2 kRecommendedSize{1100.0f, 620.0f};
constexpr float kMessageTextHeight = 220.0f;
constexpr glm::vec2 kRateUsSize{1100.0f, 680.0f};
constexpr glm::vec2 kRateUsPicture{300.0f, 300.0f};

Label& Paragraph(Node column, float width) {
    TextLook look = TextLook::Body();
    look.wrapping = true;
    Label& label = kit::MakeLabel(column.Rect(), "Message", look);
    Node(*label.rectTransform).Size({width, kMessageTextHeight});
    return label;
}

}  // namespace

std::vector<WindowPanelRecipe> MenuOwnWindowRecipes() {
    WindowTypes::Register<WindowMessage>(WindowType::Message);
    WindowTypes::Register<WindowRecommendedPR>(WindowType::RecommendedPR);
    WindowTypes::Register<WindowRateUs>(WindowType::RateUs);
    std::vector<WindowPanelRecipe> recipes;
    recipes.push_back({WindowType::Message, kMessageSize, "Error", true, true, false, [](Node panel) {
                           auto& content = panel.Object().AddComponent<WindowMessage>();
                           Node column = panel.Column(
                               theme::kGapLarge, {theme::kPadding, theme::kPadding, theme::kPadding, theme::kPadding});
                           content.messageLabel = Ref<Label>(&Paragraph(column, kMessageSize.x - 2 * theme::kPadding));
                       }});
    recipes.push_back(
        {WindowType::RecommendedPR, kRecommendedSize, "WindowRecommendedPRTitle", true, true, false, [](Node panel) {
             auto& content = panel.Object().AddComponent<WindowRecommendedPR>();
             Node column =
                 panel.Column(theme::kGapLarge, {theme::kPadding, theme::kPadding, theme::kPadding, theme::kPadding});
             Node warning = column.Icon(icons::kAlert, 90, theme::kPink);
             warning.LayoutSize({100, 100});
             content._label = Ref<Label>(&Paragraph(column, kRecommendedSize.x - 2 * theme::kPadding));
             Node row = column.Row(theme::kGap);
             row.LayoutSize({kRecommendedSize.x - 2 * theme::kPadding, theme::kButtonHeight + 20});
             kit::ButtonNode garage = row.SecondaryButton("WindowRecommendedPRGarage");
             garage.Object().name = "RecommendedGarageButton";
             garage.WithIcon(icons::kWrench).OnClick(content, &WindowRecommendedPR::OnGaragePressed);
             kit::ButtonNode play = row.PrimaryButton("WindowRecommendedPRPlay");
             play.Object().name = "RecommendedPlayButton";
             play.WithIcon(icons::kFlag).OnClick(content, &WindowRecommendedPR::OnPlayPressed);
         }});
    recipes.push_back(
        {WindowType::RateUs, kRateUsSize, "WindowRateUsTitle", true, true, false, [](Node panel) {
             auto& content = panel.Object().AddComponent<WindowRateUs>();
             // The picture: a car in a burst of light, sliding in from the left.
             Node picture = panel.Child("CarPicture");
             picture.Place(Anchor::Left, kRateUsPicture, {theme::kPadding, 0});
             Image& glow = picture.Object().AddComponent<Image>();
             glow.SetSprite(UiAssets::Get().SpriteNamed("glow_radial"));
             glow.color = theme::kTeal;
             glow.raycastTarget = false;
             Node car = picture.Icon(icons::kCar, kRateUsPicture.x * 0.6f, theme::kTextPrimary);
             car.Fill();
             content._carPicture = Ref<Image>(&glow);
             const float right = kRateUsSize.x - kRateUsPicture.x - 3 * theme::kPadding;
             Node column = panel.Child("Text");
             column.Place(Anchor::Right, {right, kRateUsSize.y - 2 * theme::kPadding}, {-theme::kPadding, 0});
             Node stars = column.Child("Stars");
             stars.Place(Anchor::Top, {right, 90});
             for (int i = 0; i < 5; ++i) {
                 Node star = stars.Icon(icons::kStar, 76, theme::kGold);
                 star.Place(Anchor::Top, {84, 84}, {(float(i) - 2.0f) * 90.0f, 0});
             }
             Label& message = Paragraph(column, right);
             Node(*message.rectTransform).Place(Anchor::Top, {right, kMessageTextHeight}, {0, -110});
             message.gameObject().AddComponent<LocalizedLabel>().SetLocalizedKey("WindowRateUsMessage");
             Node row = column.Row(theme::kGap);
             row.Place(Anchor::Bottom, {right, theme::kButtonHeight + 20});
             kit::ButtonNode later = row.SecondaryButton("WindowRateUsCancel");
             later.OnClick(content, &WindowRateUs::OnCancelPressed);
             kit::ButtonNode rate = row.PrimaryButton("WindowRateUsOK");
             rate.Object().name = "RateUsButton";
             rate.WithIcon(icons::kStar).OnClick(content, &WindowRateUs::OnOKPressed);
         }});
    return recipes;
}

}  // namespace sv
