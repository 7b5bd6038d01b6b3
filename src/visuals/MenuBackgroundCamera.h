#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class AndroidBackButtonInhibitor;
class Camera;
class Canvas;
class Material;
class RawImage;
class RenderTexture;
class Shader;
class Texture2D;

/// The menu's 3D background camera. When a window or a full-screen panel opens it blurs and darkens the
/// background over half a second and then freezes it: the camera stops drawing the scene and a full-screen image
/// shows a still copy of the blurred picture while the foreground camera draws what lies in front. Closing the
/// last window animates back to the live, sharp background.
class MenuBackgroundCamera : public Component {
public:
    Ref<Canvas> backgroundCanvas;
    Ref<Camera> foregroundCamera;
    Ref<RawImage> foregroundRawImage;
    std::shared_ptr<Material> uiDefaultOpaqueMaterial;  ///< The still image's material; the UI default if unset.
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 0.7f};  ///< Tint when blurred.
    float backgroundBlur = 0.004f;                      ///< Blur radius when blurred.
    bool foregroundCameraEnabled = false;               ///< The last requested freeze.
    bool blurEnabled = false;                           ///< The last requested blur.
    float animationDuration = 0.5f;                     ///< Seconds of one transition.
    Ref<AndroidBackButtonInhibitor> androidBackButtonInhibitor;
    std::shared_ptr<Shader> blurHShader;
    std::shared_ptr<Shader> blurVShader;

    MenuBackgroundCamera() = default;
    MenuBackgroundCamera(const MenuBackgroundCamera& other);
    ~MenuBackgroundCamera() override;

    /// Stores the request and animates from the current blur and tint towards it.
    void EnableForegroundCameraAndBlur(bool enableCamera, bool enableBlur);
    /// The background is blurred, frozen or on its way there.
    bool IsBackgroundFreeze() const { return _currentBlur > 0.0f || foregroundCameraEnabled || blurEnabled; }

    float currentBlur() const { return _currentBlur; }
    glm::vec4 currentTint() const;
    bool isTransitioning() const { return _updateRT; }
    bool isFrozen() const { return _frozen; }
    /// The still copy the foreground image shows while frozen; empty otherwise.
    const std::shared_ptr<Texture2D>& frozenPicture() const { return _frozenPicture; }
    const std::shared_ptr<RenderTexture>& quarterTexture() const { return _rtQuarter1; }

    /// Makes the tint and blur materials and the half-size textures for a screen of `screen` pixels (again when
    /// that size changes; nothing for a screen without pixels).
    void BuildResources(glm::ivec2 screen);

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Routine Transition(bool enableCamera, bool enableBlur);
    Routine Retake();
    void Freeze();
    void Unfreeze();
    void PreRender(Camera& camera);
    void PostRender(Camera& camera);
    void ImageStep(class RenderTexture& source, RenderTexture* destination);
    void UpdateImageStep();
    void SetTint(glm::vec4 tint);

    std::shared_ptr<Material> _rtMaterial;     ///< Tints the blurred picture; its main colour is the current tint.
    std::shared_ptr<Material> _imageMaterial;  ///< The still image's copy of the template.
    float _currentBlur = 0.0f;
    std::shared_ptr<Material> _blurHMaterial;
    std::shared_ptr<Material> _blurVMaterial;
    Ref<Camera> _camera;
    std::uint32_t _cameraCullingMask = 0;
    std::shared_ptr<RenderTexture> _rtQuarter1;
    std::shared_ptr<RenderTexture> _rtQuarter2;
    std::shared_ptr<Texture2D> _frozenPicture;
    glm::ivec2 _screen{0};          ///< The size the resources were made for.
    glm::ivec2 _lastSeenScreen{0};  ///< The real screen's size when last looked at.
    bool _updateRT = false;
    bool _initialized = false;
    bool _frozen = false;
    bool _stepRegistered = false;
    RoutineHandle _transition;
};

/// Crops the texture of a raw image that shows a full-screen 3D picture, so that it is not stretched inside an
/// element of another shape.
class Raw3DImageAspectRatioAutoAdjust : public Component {
public:
    void Awake() override;
    void Update() override;

    /// The texture rectangle (x, y, width, height) that shows an element of aspect `elementAspect` cut from a
    /// picture of aspect `screenAspect` without stretching.
    static glm::vec4 CropFor(float elementAspect, float screenAspect);

private:
    Ref<RawImage> _rawImage;
    float _screenAspectRatio = 1.0f;
};

/// Narrows a camera's viewport to a fixed aspect ratio while a scene is edited; in the game the viewport is always
/// the full screen.
class CameraFixedAspectRatioPreview : public Component {
public:
    bool enableFixedAspectRatioPreview = false;
    float aspectRatio = 1.0f;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace sv
