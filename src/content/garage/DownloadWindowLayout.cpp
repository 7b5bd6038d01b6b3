/*
 * Describes the download window as a recipe: a type, a size, a title and a function that fills the
 * panel. When that function runs, it adds a WindowDownload to the panel, builds a column from top
 * to bottom, and stores a Ref to each part the component has to change later. The texts start
 * empty and the bar has no progress set, so what the player reads comes from WindowDownload and
 * not from this layout. The buttons call straight into that component.
 */
#include "content/garage/DownloadWindowLayout.h"

#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "menu/download/WindowDownload.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/effects/MenuShine.h"

namespace sv {

namespace {

constexpr glm::vec2 kWindowSize{1100.0f, 640.0f};
// The window's width less the padding on both sides, so lines, bar and button row all fill the
// column exactly.
constexpr float kTextWidth = kWindowSize.x - 2.0f * theme::kPadding;
constexpr float kLineHeight = 56.0f;
constexpr glm::vec2 kBarSize{kTextWidth, 36.0f};
constexpr glm::vec2 kSpinnerArea{200.0f, 90.0f};
constexpr int kSpinnerChunks = 5;

// Makes an empty line whose text is set later through its label. The fixed layout size holds its
// place in the column, so the parts below do not shift when a text arrives or is cleared.
kit::Node Line(kit::Node column, const char* name, const kit::TextLook& look) {
    kit::Node line = column.Value("", look);
    line.Object().name = name;
    line.LayoutSize({kTextWidth, kLineHeight});
    return line;
}

/// A teal bar on a navy track, driven by the slider's value.
Slider& ProgressBar(kit::Node column) {
    // A child fills its parent until placed: the bar and the spinner take their own sizes in the column.
    kit::Node bar = column.Child("Progress").Place(kit::Anchor::Center, kBarSize);
    bar.LayoutSize(kBarSize);
    Image& track = bar.Object().AddComponent<Image>();
    track.color = theme::kNavyDeep;
    track.raycastTarget = false;
    kit::Node fill = bar.Fill(theme::kTeal, "Fill");
    fill.AsImage()->raycastTarget = false;
    Slider& slider = bar.Object().AddComponent<Slider>();
    // The bar only displays progress: the player cannot drag it, and neither the track nor the
    // fill takes pointer hits.
    slider.interactable = false;
    // The slider resizes this rectangle to match its value, so the fill must be a child of the bar
    // and measured against it.
    slider.fillRect = Ref<RectTransform>(&fill.Rect());
    return slider;
}

Spinner& BusySpinner(kit::Node column) {
    kit::Node area = column.Child("Spinner").Place(kit::Anchor::Center, kSpinnerArea);
    area.LayoutSize(kSpinnerArea);
    Spinner& spinner = area.Object().AddComponent<Spinner>();
    spinner.numChunks = kSpinnerChunks;
    spinner.chunkSize = {18.0f, 60.0f};
    spinner.chunkDistance = 34.0f;
    spinner.chunkColor = theme::kTeal;
    // With five chunks 34 apart, the offsets run -68, -34, 0, 34, 68, centred on the area; with
    // chunks 18 wide that spans 154 of its 200. Chunk i starts with an alpha of i / 5, from 0 to
    // 0.8. The cast matters there: an integer division would give 0 for all five.
    for (int i = 0; i < kSpinnerChunks; ++i) {
        kit::Node chunk = area.Child("Chunk");
        const float x = (static_cast<float>(i) - 0.5f * (kSpinnerChunks - 1)) * spinner.chunkDistance;
        chunk.Place(kit::Anchor::Center, spinner.chunkSize, {x, 0.0f});
        Image& image = chunk.Object().AddComponent<Image>();
        // Staggered starting alphas give the chunks their phases.
        image.color = {theme::kTeal.x, theme::kTeal.y, theme::kTeal.z, static_cast<float>(i) / kSpinnerChunks};
        image.raycastTarget = false;
        spinner.chunks.emplace_back(&image);
    }
    return spinner;
}

}  // namespace

// The window type is tied to WindowDownload before the recipe is handed out. The filling function
// captures nothing, so it can run long after this call has returned and once for each panel.
WindowPanelRecipe DownloadWindowRecipe() {
    WindowTypes::Register<WindowDownload>(WindowType::Download);
    return {WindowType::Download, kWindowSize, "WindowDownloadTitle", true, true, false, [](kit::Node panel) {
                auto& content = panel.Object().AddComponent<WindowDownload>();
                kit::Node column =
                    panel.Column(theme::kGap, {theme::kPadding, theme::kPadding, theme::kPadding, theme::kPadding});
                kit::TextLook body = kit::TextLook::Body();
                body.wrapping = true;
                content.messageLabel = Ref<Label>(Line(column, "Message", body).AsLabel());
                kit::TextLook value = kit::TextLook::Value();
                value.color = theme::kTealBright;
                content.downloadSizeLabel = Ref<Label>(Line(column, "Size", value).AsLabel());
                content.spinner = Ref<Spinner>(&BusySpinner(column));
                content.progress = Ref<Slider>(&ProgressBar(column));
                content.progressLabel = Ref<Label>(Line(column, "ProgressText", kit::TextLook::Caption()).AsLabel());
                kit::Node row = column.Row(theme::kGap);
                // The row is 20 higher than its buttons. It is given its size twice, once for its
                // own rectangle and once for the column, which would otherwise reserve a different
                // space.
                row.Place(kit::Anchor::Center, {kTextWidth, theme::kButtonHeight + 20.0f});
                row.LayoutSize({kTextWidth, theme::kButtonHeight + 20.0f});
                kit::ButtonNode download = row.PrimaryButton("ButtonDownload");
                download.Object().name = "DownloadButton";
                download.OnClick(content, &WindowDownload::OnDownloadButtonClicked);
                // All three buttons are built side by side, and the component holds each of them,
                // so it can change them one by one without rebuilding the row.
                content.downloadButton = Ref<ButtonCommon>(&download.Common());
                kit::ButtonNode next = row.PrimaryButton("ButtonContinue");
                next.Object().name = "DownloadContinueButton";
                next.OnClick(content, &WindowDownload::OnContinueButtonClicked);
                content.continueButton = Ref<ButtonCommon>(&next.Common());
                kit::ButtonNode cancel = row.SecondaryButton("ButtonCancel");
                cancel.Object().name = "DownloadCancelButton";
                cancel.OnClick(content, &WindowDownload::OnCancelButtonClicked);
                content.cancelButton = Ref<ButtonCommon>(&cancel.Common());
            }};
}

}  // namespace sv
