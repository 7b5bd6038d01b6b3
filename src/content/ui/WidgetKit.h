#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/scene/Event.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonParts.h"

namespace sv {

class ButtonCommon;
class Canvas;
class GameObject;
class Image;
class Label;
class Text;
struct Sprite;

namespace kit {

/// Where a node sits in its parent.
enum class Anchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Stretch };

/// How a label's text looks: its face, size, shade and halo.
struct TextLook {
    enum class Face { Heading, Body, Strong, Number, Icon };
    Face face = Face::Body;
    float size = 40.0f;
    std::string material = "light";  ///< A text look of UiAssets::TextMaterial.
    glm::vec4 color{1.0f};
    glm::vec4 glow{0.0f};  ///< Halo colour; alpha 0 has none.
    bool upperCase = false;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    bool wrapping = false;
    bool autoSize = true;  ///< Shrinks to fit its rectangle, down to 60 % of its size.

    static TextLook Title();
    static TextLook Heading();
    static TextLook Body();
    static TextLook Caption();
    static TextLook ButtonText();
    static TextLook Value();
};

class ButtonNode;

/// A new empty UI rectangle under `parent`, for the pieces a layout builds by hand.
RectTransform& NewRect(std::string_view name, Transform& parent, bool active = true);

/// A handle on a UI element while a layout is built: the widget kit. Every screen is made of these calls and
/// reads like the screen; sizes and colours come from the theme.
///
///     Node column = parent.Panel("Pause", Anchor::Center, theme::kDialogSize).Column(theme::kGap);
///     column.Title("pause.title");
///     column.PrimaryButton("pause.resume").OnClick(pause, &HUDPause::OnResume);
///
/// Texts are localisation keys: the label shows the key's text and follows language changes. `Value` takes a text
/// as it stands (numbers, names).
class Node {
public:
    explicit Node(RectTransform& rect) : _rect(&rect) {}

    /// The root of a screen: a canvas scaled by height from the design resolution, covering the screen.
    static Node Screen(std::string_view name, int sortingOrder = 0);

    RectTransform& Rect() const { return *_rect; }
    GameObject& Object() const;
    Transform& transform() const { return *_rect; }

    // Placement.
    Node& Place(Anchor anchor, glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f});
    /// A fixed size, centred on its anchor (what rows and columns need of their children).
    Node& Size(glm::vec2 size) { return Place(Anchor::Center, size); }
    /// Fills the parent, inset by left, bottom, right, top.
    Node& Fill(glm::vec4 insets = glm::vec4(0.0f));
    /// The size a row or column gives it (negative: no opinion), and how it shares spare room.
    Node& LayoutSize(glm::vec2 preferred, glm::vec2 flexible = {-1.0f, -1.0f});
    Node& Active(bool active);

    // Containers.
    Node Child(std::string_view name) const;
    /// A deep navy panel with slanted corners and a soft shadow; children go inside its padding.
    Node Panel(std::string_view name, Anchor anchor, glm::vec2 size) const;
    /// A vertical run of children, centred, with `gap` between them.
    Node Column(float gap, glm::vec4 padding = glm::vec4(0.0f)) const;
    Node Row(float gap, glm::vec4 padding = glm::vec4(0.0f)) const;
    Node Spacer(float size) const;

    // Texts.
    Node Title(std::string_view key) const;
    Node Heading(std::string_view key) const;
    Node Body(std::string_view key) const;
    Node Caption(std::string_view key) const;
    /// A text shown as it stands, with rich-text tags and inline currency sprites.
    Node Value(std::string_view text, const TextLook& look) const;
    Node Localized(std::string_view key, const TextLook& look) const;
    /// A glyph of the icon font.
    Node Icon(const char* glyph, float size, glm::vec4 color) const;

    // Pictures.
    Node Picture(std::string_view sprite, glm::vec4 color = glm::vec4(1.0f)) const;
    Node Fill(glm::vec4 color, std::string_view name) const;

    // Buttons: one obvious primary action a screen.
    ButtonNode PrimaryButton(std::string_view key) const;
    ButtonNode SecondaryButton(std::string_view key) const;
    ButtonNode WarningButton(std::string_view key) const;
    ButtonNode ReadyButton(std::string_view key) const;
    ButtonNode GoldButton(std::string_view key) const;
    ButtonNode Button(GraphicConfig config, std::string_view key, glm::vec2 size) const;
    /// A square button showing one glyph.
    ButtonNode IconButton(const char* glyph, GraphicConfig config, float size) const;

    Label* AsLabel() const;
    Image* AsImage() const;
    Text* AsText() const;

protected:
    RectTransform* _rect;
};

class ButtonNode : public Node {
public:
    ButtonNode(RectTransform& rect, ButtonCommon& button) : Node(rect), _button(&button) {}

    ButtonCommon& Common() const { return *_button; }
    template <class T, class U>
    requires std::is_base_of_v<U, T> ButtonNode& OnClick(T& target, void (U::*method)()) {
        Callback().Subscribe(static_cast<U*>(&target), method);
        return *this;
    }
    ButtonNode& OnClick(const sv::Object& owner, std::function<void()> action);
    /// A glyph beside the label.
    ButtonNode& WithIcon(const char* glyph);
    /// The back key (Escape) presses it.
    ButtonNode& OnBackKey();

private:
    Event<>& Callback() const;
    ButtonCommon* _button;
};

/// Builds the label widget: a Label with its main text and its glow text behind it.
Label& MakeLabel(Transform& parent, std::string_view name, const TextLook& look);
/// Builds the configurable button with every layer and variant, configured as `config`.
ButtonCommon& MakeButtonCommon(Transform& parent, std::string_view name, GraphicConfig config, glm::vec2 size);
/// The fill colour a config's background is drawn in (white for the tintable ones).
glm::vec4 ConfigColor(GraphicConfig config);

}  // namespace kit
}  // namespace sv
