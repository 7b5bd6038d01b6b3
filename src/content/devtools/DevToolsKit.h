#pragma once

// Small builders for the developer window and the tool scenes: dense controls over the widget kit (compact
// buttons, lists, number fields, switches and bars), and the frame that every tool scene is built in.

#include <string_view>

#include <glm/glm.hpp>

#include "content/ui/WidgetKit.h"

namespace sv {

class Camera;
class Dropdown;
class Image;
class GameObject;
class InputField;
class Label;
class RenderToDisk;
class Slider;
class Toggle;
class ToolSceneStarter;
class Scene;
class Transform;

namespace devkit {

/// Lights a picture scene: a soft ambient, the sky's reflections and one warm key light below `parent`, turned by
/// `sunEuler` (degrees), that the scene takes as its sun.
void LightPictureScene(Scene& scene, Transform& parent, glm::vec4 ambient, glm::vec3 sunEuler, float sunIntensity);

/// The cameras of a picture tool: the picture camera below `rig`, over a transparent clear, with the writer that
/// saves what it draws, and the on-screen view camera over the tool's backdrop colour.
struct PictureCameras {
    Camera& picture;
    RenderToDisk& writer;
    Camera& view;
};
PictureCameras BuildPictureCameras(Transform& rig);

/// A picture tool's overlay inside its frame's `content`: the line naming the current setup at the top, and the row
/// that its controls go in along the bottom, `stripSize` canvas units.
struct PictureToolStrip {
    Label& setupLabel;
    kit::Node row;
};
PictureToolStrip BuildPictureToolStrip(kit::Node content, glm::vec2 stripSize);

/// Canvas units of the compact controls.
constexpr glm::vec2 kButtonSize{260.0f, 84.0f};
constexpr glm::vec2 kFieldSize{260.0f, 84.0f};
constexpr float kRowHeight = 60.0f;  ///< One entry of an open list.

/// A compact pale button showing the text of `key`, named `name`.
kit::ButtonNode Button(kit::Node parent, std::string_view name, std::string_view key, glm::vec2 size = kButtonSize);
/// A list of texts that opens below itself; named `name`. Its box and each row carry a narrow marker stripe at the
/// left edge (white until coloured), handed out through `marker` and `rowMarker` when asked for.
Dropdown& MakeDropdown(kit::Node parent, std::string_view name, glm::vec2 size, Ref<Image>* marker = nullptr,
                       kit::Node* rowTemplate = nullptr, Ref<Image>* rowMarker = nullptr);
/// A one-line field for a signed whole number; named `name`.
InputField& MakeNumberField(kit::Node parent, std::string_view name, glm::vec2 size = kFieldSize);
/// A one-line text field; named `name`.
InputField& MakeTextField(kit::Node parent, std::string_view name, glm::vec2 size = kFieldSize);
/// A switch with its caption beside it; named `name`.
Toggle& MakeToggle(kit::Node parent, std::string_view name, std::string_view key, glm::vec2 size = kButtonSize);
/// A bar from 0 to 1 with a handle; named `name`.
Slider& MakeSlider(kit::Node parent, std::string_view name, glm::vec2 size);
/// A text shown as it stands, left-aligned, filling a node of `size`.
Label& ValueLabel(kit::Node parent, std::string_view name, glm::vec2 size, float fontSize = 36.0f);
/// A caption of `key`, left-aligned.
kit::Node Caption(kit::Node parent, std::string_view key, glm::vec2 size);

/// What a tool scene is built in: a camera-less screen canvas with the title bar and a back-to-list hint, and the
/// starter that loads the progress. `content` stays inactive until the progress is ready.
struct ToolFrame {
    kit::Node screen;
    kit::Node content;
    ToolSceneStarter& starter;
};
/// `withCamera` adds a plain backdrop camera (for scenes that draw nothing in 3D).
ToolFrame BuildToolFrame(std::string_view name, std::string_view titleKey, bool withCamera);

}  // namespace devkit
}  // namespace sv
