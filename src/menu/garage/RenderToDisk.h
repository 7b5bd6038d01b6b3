#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Camera;
class RenderTexture;
class Texture2D;
struct Sprite;

/// Turns one camera into a picture maker: on request it renders the camera once into a square texture, writes the
/// pixels as a PNG file and hands back a sprite of the picture. The camera renders only on request.
class RenderToDisk : public Component {
public:
    int textureSize = 512;  ///< Width and height of the picture, pixels.
    static constexpr int kMsaaSamples = 8;
    static constexpr int kAnisoLevel = 9;

    Ref<Camera> targetCamera;  ///< Empty takes the camera of this object.

    /// Finds the camera and makes the render texture when missing.
    void UpdateResources();
    void ReleaseRenderTextures();
    /// Renders, writes the PNG to `path` and returns the picture; null (and an error in the log) when the file
    /// cannot be written. The sprite keeps its texture alive.
    std::shared_ptr<Sprite> TakeSnapshot(const std::string& path);
    static void RemoveSnapshot(const std::string& path);
    static bool SnapshotExists(const std::string& path);
    /// Null when there is no file or it is not a picture.
    static std::shared_ptr<Texture2D> GetSnapshotAsTexture(const std::string& path);
    /// A sprite over the whole picture, pivot at its lower left corner; null as above.
    static std::shared_ptr<Sprite> GetSnapshotAsSprite(const std::string& path);

    bool HasRenderTexture() const { return _renderTexture != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<RenderTexture> _renderTexture;
};

}  // namespace sv
