/*
 * Supplies the parts that the tool scenes are put together from: the screen frame, form controls,
 * and the light, cameras and control strip for taking pictures. A scene asks for a frame, puts its
 * component on the frame's content and fills that component's references with the controls made
 * here. The content is handed over inactive, so nothing on it wakes half wired. The form controls
 * take a parent node and a size, and return the component that the caller stores or listens to.
 */
#include "content/devtools/DevToolsKit.h"

#include "app/boot/RootManager.h"
#include "content/app/AppScenes.h"
#include "content/garagescreen/GarageLayoutParts.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "devtools/ToolSceneStarter.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "menu/garage/RenderToDisk.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"

namespace sv::devkit {
namespace {

using garagelayout::At;
using garagelayout::Fill;
using garagelayout::Look;
using kit::Anchor;
using kit::Node;
using kit::TextLook;

constexpr float kTextInset = 18.0f;
constexpr float kTitleBarHeight = 96.0f;
constexpr float kCheckBoxSize = 60.0f;
constexpr float kHandleWidth = 28.0f;
constexpr float kMarkerWidth = 10.0f;
constexpr glm::vec4 kPictureToolBackdrop{0.10f, 0.14f, 0.24f, 1.0f};
constexpr glm::vec2 kSetupLineSize{900.0f, 60.0f};
constexpr float kToolStripGap = 12.0f;  ///< Above the setup line and between the controls.
constexpr float kToolStripBottom = 24.0f;

// Shared by the number and text fields. The typed text and the hint are two labels with the same
// insets, so the hint stands exactly where the typing will appear; the input field gets the text
// component inside each label.
InputField& MakeField(Node parent, std::string_view name, glm::vec2 size, InputField::ContentType type) {
    Node field = parent.Child(name);
    field.Size(size);
    Fill(field, "button_flat", theme::kNavy, true).raycastTarget = true;
    InputField& input = field.Object().AddComponent<InputField>();
    input.contentType = type;
    Node text = field.Value("", Look(TextLook::Face::Number, 40, theme::kTextPrimary, HorizontalAlignment::Left));
    text.Fill({kTextInset, 4, kTextInset, 4});
    input.textComponent = text.AsLabel()->textMesh;
    Node hint = field.Value("0", Look(TextLook::Face::Number, 40, theme::kTextSecondary, HorizontalAlignment::Left));
    hint.Fill({kTextInset, 4, kTextInset, 4});
    input.placeholder = hint.AsLabel()->textMesh;
    return input;
}

}  // namespace

// Changes the scene's render settings in place and adds one directional light under the parent, so
// the light goes when the parent is destroyed. The angles are Euler angles, turned into a
// quaternion for the transform.
void LightPictureScene(Scene& scene, Transform& parent, glm::vec4 ambient, glm::vec3 sunEuler, float sunIntensity) {
    RenderSettings& rs = scene.renderSettings;
    rs.ambientColor = ambient;
    rs.reflectionIntensity = 0.9f;
    GameObject& key = GameObject::Create("KeyLight", &parent);
    key.transform().SetRotation(EulerToQuat(sunEuler));
    Light& sun = key.AddComponent<Light>(LightType::Directional);
    sun.color = {1.0f, 0.96f, 0.9f, 1.0f};
    sun.intensity = sunIntensity;
    // Names this light as the scene's sun, beyond its merely being present in the scene.
    rs.sun = sun;
}

PictureCameras BuildPictureCameras(Transform& rig) {
    GameObject& pictureObject = GameObject::Create("PictureCamera", &rig);
    Camera& picture = pictureObject.AddComponent<Camera>();
    picture.clearFlags = CameraClearFlags::SolidColor;
    // Zero alpha as well as black: wherever nothing is drawn, the picture stays transparent.
    picture.backgroundColor = glm::vec4(0.0f);
    RenderToDisk& writer = pictureObject.AddComponent<RenderToDisk>();
    writer.targetCamera = picture;

    // Made without a parent, unlike the picture camera, so moving the rig does not move the view.
    // It has an opaque backdrop of its own.
    GameObject& viewObject = GameObject::Create("ViewCamera");
    Camera& view = viewObject.AddComponent<Camera>();
    view.clearFlags = CameraClearFlags::SolidColor;
    view.backgroundColor = kPictureToolBackdrop;
    return {picture, writer, view};
}

// The setup line hangs 12 units below the top of the content and the strip stands 24 above the
// bottom. The caller gets the row inside the strip and adds its controls there.
PictureToolStrip BuildPictureToolStrip(Node content, glm::vec2 stripSize) {
    Node setup = At(content, "Setup", Anchor::Top, kSetupLineSize, {0, -kToolStripGap});
    Label& setupLabel = garagelayout::Text(setup, "SetupLabel", Look(TextLook::Face::Number, 40, theme::kTextPrimary));
    Node strip = At(content, "Controls", Anchor::Bottom, stripSize, {0, kToolStripBottom});
    return {setupLabel, strip.Row(kToolStripGap)};
}

// The key chooses the caption and the name is given to the object, so buttons can be told apart in
// the scene whatever their text.
kit::ButtonNode Button(Node parent, std::string_view name, std::string_view key, glm::vec2 size) {
    kit::ButtonNode button = parent.Button(GraphicConfig::FullRectLight, key, size);
    button.Object().name = std::string(name);
    return button;
}

// The last three parameters are optional outputs, skipped when null: the box's colour stripe, the
// row that the list repeats, and that row's stripe. They let a caller colour or extend the parts
// without searching for them.
Dropdown& MakeDropdown(Node parent, std::string_view name, glm::vec2 size, Ref<Image>* marker, Node* rowTemplate,
                       Ref<Image>* rowMarker) {
    Node box = parent.Child(name);
    box.Size(size);
    Fill(box, "button_flat", theme::kNavyLight, true).raycastTarget = true;
    Dropdown& dropdown = box.Object().AddComponent<Dropdown>();
    dropdown.pressedScale = 1.0f;
    Node caption = box.Value("", Look(TextLook::Face::Strong, 38, theme::kTextPrimary, HorizontalAlignment::Left));
    // The right inset of 70 keeps long captions clear of the arrow, which takes 60 units and
    // stands 8 from the edge.
    caption.Fill({kTextInset, 4, 70, 4});
    dropdown.captionText = caption.AsLabel()->textMesh;
    // The stripe spans 6 to 16 units from the left, just short of the text, which begins at 18. In
    // a box 72 high it is 56 tall.
    Node stripe = At(box, "Marker", Anchor::Left, {kMarkerWidth, size.y - 16}, {6, 0});
    Image& stripeImage = Fill(stripe, "", glm::vec4(1.0f), false);
    stripeImage.raycastTarget = false;
    if (marker) *marker = stripeImage;
    At(box, "Arrow", Anchor::Right, {60, 60}, {-8, 0}).Icon(icons::kNext, 50, theme::kTeal).Fill();

    // The open list hangs below the box: one row a option, each a button with its text.
    Node list = At(box, "List", Anchor::Bottom, {size.x, kRowHeight}, {0, -kRowHeight});
    // With the pivot on the top edge, a taller list grows downwards and away from the box.
    list.Rect().SetPivot({0.5f, 1.0f});
    Node row = list.Child("Row");
    // Anchored to both top corners with no extra width, the row takes its width from the list and
    // only its height is fixed.
    row.Rect().SetAnchors({0, 1}, {1, 1});
    row.Rect().SetPivot({0.5f, 1});
    row.Rect().SetSizeDelta({0, kRowHeight});
    row.Rect().SetAnchoredPosition({0, 0});
    Image& rowBack = Fill(row, "", theme::kNavy, false);
    rowBack.raycastTarget = true;
    // The qualifier is needed because the Button function of this namespace hides the class of the
    // same name.
    sv::Button& rowButton = row.Object().AddComponent<sv::Button>();
    rowButton.targetGraphic = rowBack;
    rowButton.normalColor = theme::kNavy;
    rowButton.pressedColor = theme::kNavyLight;
    rowButton.pressedScale = 1.0f;
    Node rowText = row.Value("", Look(TextLook::Face::Body, 34, theme::kTextPrimary, HorizontalAlignment::Left));
    rowText.Fill({kTextInset, 2, kTextInset, 2});
    Node rowStripe = At(row, "Marker", Anchor::Left, {kMarkerWidth, kRowHeight - 12}, {4, 0});
    Image& rowStripeImage = Fill(rowStripe, "", glm::vec4(1.0f), false);
    rowStripeImage.raycastTarget = false;
    if (rowMarker) *rowMarker = rowStripeImage;
    if (rowTemplate) *rowTemplate = row;
    // The list is only a pattern for the dropdown, so it is switched off once its row is complete
    // and must not show by itself.
    list.Object().SetActive(false);
    dropdown.listTemplate = list.Rect();
    return dropdown;
}

InputField& MakeNumberField(Node parent, std::string_view name, glm::vec2 size) {
    return MakeField(parent, name, size, InputField::ContentType::IntegerNumber);
}

InputField& MakeTextField(Node parent, std::string_view name, glm::vec2 size) {
    InputField& field = MakeField(parent, name, size, InputField::ContentType::Standard);
    // MakeField puts a "0" in the hint, which suits numbers only; here it is emptied while the
    // label stays in place.
    if (sv::Text* hint = field.placeholder.Get()) hint->SetText("");
    return field;
}

Toggle& MakeToggle(Node parent, std::string_view name, std::string_view key, glm::vec2 size) {
    Node holder = parent.Child(name);
    holder.Size(size);
    Fill(holder, "button_flat", theme::kNavyLight, true).raycastTarget = true;
    Toggle& toggle = holder.Object().AddComponent<Toggle>();
    Node box = At(holder, "Box", Anchor::Left, {kCheckBoxSize, kCheckBoxSize}, {12, 0});
    Fill(box, "button_flat", theme::kNavyDeep, true);
    Node mark = box.Icon(icons::kCheck, 54, theme::kTeal);
    mark.Fill();
    // The toggle refers to the mark's graphic, and the mark's object starts switched off, so the
    // box is first shown empty.
    mark.Object().SetActive(false);
    toggle.checkmark = Ref<Graphic>(mark.Object().GetComponent<Graphic>());
    Node caption =
        holder.Localized(key, Look(TextLook::Face::Strong, 34, theme::kTextPrimary, HorizontalAlignment::Left));
    // The box ends at 12 + 60 = 72 units, and the caption starts 12 further on, at 84.
    caption.Fill({kCheckBoxSize + 24, 4, 10, 4});
    return toggle;
}

Slider& MakeSlider(Node parent, std::string_view name, glm::vec2 size) {
    Node bar = parent.Child(name);
    bar.Size(size);
    Fill(bar, "button_flat", theme::kNavyLight, true).raycastTarget = true;
    Slider& slider = bar.Object().AddComponent<Slider>();
    slider.pressedScale = 1.0f;
    Node fill = bar.Child("Fill");
    // Both anchors stand at the left edge with no size of its own, so the fill has no width until
    // its anchors are spread; its height follows the bar.
    fill.Rect().SetAnchors({0, 0}, {0, 1});
    fill.Rect().SetSizeDelta({0, 0});
    Fill(fill, "", theme::kTeal, false);
    slider.fillRect = fill.Rect();
    Node handle = bar.Child("Handle");
    handle.Rect().SetAnchors({0, 0}, {0, 1});
    handle.Rect().SetSizeDelta({kHandleWidth, 0});
    Fill(handle, "", theme::kTealBright, false);
    slider.handleRect = handle.Rect();
    // Comes last, when the slider already has both the fill and the handle to place.
    slider.SetValue(0.0f, false);
    return slider;
}

// The holder carries the size that a row lays out, and the label inside carries the given name:
// "StatusLabel" sits in "StatusLabelHolder".
Label& ValueLabel(Node parent, std::string_view name, glm::vec2 size, float fontSize) {
    Node holder = parent.Child(std::string(name) + "Holder");
    holder.Size(size);
    return garagelayout::Text(holder, name,
                              Look(TextLook::Face::Number, fontSize, theme::kTextPrimary, HorizontalAlignment::Left));
}

Node Caption(Node parent, std::string_view key, glm::vec2 size) {
    Node caption =
        parent.Localized(key, Look(TextLook::Face::Body, 32, theme::kTextSecondary, HorizontalAlignment::Left));
    caption.Size(size);
    return caption;
}

ToolFrame BuildToolFrame(std::string_view name, std::string_view titleKey, bool withCamera) {
    // Started by name, the scene has no first load before it: the managers that the game keeps across scenes are
    // made here, once.
    if (!RootManager::instance) BuildPersistentRoot();
    // This camera draws no layer and only clears the screen behind the interface. A scene with a
    // camera of its own passes false.
    if (withCamera) {
        GameObject& cameraObject = GameObject::Create(std::string(name) + "Camera");
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = theme::kNavyDeep;
        camera.cullingMask = 0;
    }
    Node screen = Node::Screen(name, 0);
    // The starter sits beside the content and not on it, because a component on the inactive
    // content would not wake.
    GameObject& starterObject = GameObject::Create("ToolSceneStarter", &screen.transform());
    ToolSceneStarter& starter = starterObject.AddComponent<ToolSceneStarter>();
    Node bar = At(screen, "TitleBar", Anchor::Top, {theme::kReference.x, kTitleBarHeight});
    // Replaces the fixed reference width: anchored to both top corners with a width delta of 0,
    // the bar spans screens of any shape. The size is set again because its meaning depends on the
    // anchors.
    bar.Rect().SetAnchors({0, 1}, {1, 1});
    bar.Rect().SetSizeDelta({0, kTitleBarHeight});
    Fill(bar, "", glm::vec4(theme::kNavy.x, theme::kNavy.y, theme::kNavy.z, 0.92f), false);
    Node title =
        bar.Localized(titleKey, Look(TextLook::Face::Heading, 54, theme::kTextPrimary, HorizontalAlignment::Left));
    title.Fill({theme::kPadding, 6, theme::kPadding, 6});
    Node content = screen.Child("Content");
    // The last inset is the top one and keeps the content below the title bar.
    content.Fill({0, 0, 0, kTitleBarHeight});
    // Switched off before the caller adds to it; the starter holds the reference through which it
    // can be switched on.
    content.Object().SetActive(false);
    starter.content = Ref<GameObject>(&content.Object());
    return {screen, content, starter};
}

}  // namespace sv::devkit
