/*
 * Takes pictures of what a camera sees and keeps them as PNG files. TakeSnapshot goes from render
 * texture to bitmap, then to a GPU texture and the file, while the static methods find, load and
 * delete such files without needing a camera. The render texture is shared state with a short
 * life: UpdateResources makes it when missing, and each completed render releases it again.
 */
#include "menu/garage/RenderToDisk.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace sv {

void RenderToDisk::Awake() {
    UpdateResources();
    // A disabled camera stays out of the normal frame rendering; TakeSnapshot enables it just for
    // its own render.
    if (Camera* camera = targetCamera.Get()) camera->SetEnabled(false);
}

void RenderToDisk::OnEnable() {
    UpdateResources();
}

void RenderToDisk::OnDisable() {
    // The camera lets go of the texture first, so it is not left aiming at a released one.
    if (Camera* camera = targetCamera.Get()) camera->targetTexture.reset();
    ReleaseRenderTextures();
}

void RenderToDisk::UpdateResources() {
    if (!targetCamera) {
        if (Camera* own = GetComponent<Camera>()) targetCamera = *own;
    }
    // An existing texture is kept as it is, so a changed textureSize counts only once the old
    // texture has been released.
    if (_renderTexture) return;
    RenderTextureDescriptor d;
    d.width = textureSize;
    d.height = textureSize;
    d.depthBufferBits = 24;
    d.format = RenderTextureFormat::ARGB32;
    // At the default size the colour samples alone come to 512 x 512 x 4 bytes x 8, or 8 MiB,
    // which is why the texture is not kept between pictures.
    d.msaaSamples = kMsaaSamples;
    _renderTexture = std::make_shared<RenderTexture>(d);
    _renderTexture->SetAnisoLevel(kAnisoLevel);
    _renderTexture->SetWrapMode(TextureWrap::Clamp);
    _renderTexture->SetFilterMode(FilterMode::Bilinear);
}

void RenderToDisk::ReleaseRenderTextures() {
    if (_renderTexture) _renderTexture->Release();
    _renderTexture.reset();
}

std::shared_ptr<Sprite> RenderToDisk::TakeSnapshot(const std::string& path) {
    // Needed on each call, because the previous snapshot released the render texture.
    UpdateResources();
    Camera* camera = targetCamera.Get();
    if (!camera) {
        Log::Error("[RenderToDisk] No camera to take the snapshot {} with", path);
        return nullptr;
    }
    const bool wasEnabled = camera->IsEnabled();
    camera->SetEnabled(true);
    camera->targetTexture = _renderTexture;
    camera->Render();
    // The pixels must be copied out before the render texture is released below.
    Bitmap pixels = _renderTexture->ReadPixels();
    camera->targetTexture.reset();
    camera->SetEnabled(wasEnabled);
    std::shared_ptr<Texture2D> texture = Texture2D::FromBitmap(pixels, false);
    // The texture is only needed while the picture is taken.
    ReleaseRenderTextures();
    // The bitmap was copied into the texture, not moved, because it is still needed here for the
    // file.
    if (!pixels.WritePng(path)) {
        // Logged and reported; a caller saving several pictures goes on with the next.
        Log::Warning("[RenderToDisk] Cannot write the snapshot {}", path);
        return nullptr;
    }
    // Every car's picture can be alive at once: each keeps its pixels on the GPU only, the file holds them.
    texture->KeepOnlyOnGpu([path] { return Bitmap::Load(path); });
    return Sprite::Whole(texture);
}

void RenderToDisk::RemoveSnapshot(const std::string& path) {
    std::error_code error;
    // The error code overload does not throw, and its result is dropped: a file that is already
    // gone is fine.
    std::filesystem::remove(path, error);
}

bool RenderToDisk::SnapshotExists(const std::string& path) {
    std::error_code error;
    // A folder at this path, or a failed query, counts as no snapshot.
    return std::filesystem::is_regular_file(path, error);
}

std::shared_ptr<Texture2D> RenderToDisk::GetSnapshotAsTexture(const std::string& path) {
    if (!SnapshotExists(path)) return nullptr;
    Bitmap picture = Bitmap::Load(path);
    // A file that does not decode counts as missing: the callers then show the car's default picture.
    if (picture.IsEmpty()) return nullptr;
    std::shared_ptr<Texture2D> texture = Texture2D::FromBitmap(std::move(picture), false);
    // The loader holds its own copy of the path, so it can read the file after the caller's string
    // is gone.
    texture->KeepOnlyOnGpu([path] { return Bitmap::Load(path); });
    return texture;
}

std::shared_ptr<Sprite> RenderToDisk::GetSnapshotAsSprite(const std::string& path) {
    std::shared_ptr<Texture2D> texture = GetSnapshotAsTexture(path);
    return texture ? Sprite::Whole(texture) : nullptr;
}

}  // namespace sv
