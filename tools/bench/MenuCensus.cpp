// What the menu keeps alive for the driver and draws each frame: the textures and render targets by size and the
// cameras with their targets, printed by `sorvanta-bench --menu --census` to find what holds memory or time.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <typeinfo>

#include "BenchFigures.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectCensus.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatcher.h"
#include "engine/ui/UIModule.h"
#include "menu/garage/GarageCamera.h"

namespace sv {
namespace {

// Adds up what live textures, meshes, cameras and canvases take, then measures what a frame saves
// when one layer of the menu is left out. The census walks the live objects once, grouping
// textures in a map before printing, and afterwards reads cameras, canvases and the last frame's
// counters as they stand. The cost run changes the live scene: it switches a layer off, calls the
// caller's probe, and switches it back before the next layer is tried. The two thread clocks give
// running totals, so a cost is the difference between two readings.
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kMipShare = 4.0 / 3.0;  ///< A full mip chain adds a third to the base level.

// An estimate from size and format, not a figure asked of the driver. The casts pick the rule:
// render target, then flat picture, and anything else is reckoned as a cube with six faces of four
// bytes a texel and mips, so a 512 x 512 cube comes to 8 MB.
double TextureBytes(const Texture& texture) {
    double texels = double(texture.Width()) * double(texture.Height());
    if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
        const int colour = target->Format() == RenderTextureFormat::RGHalf  ? 4
                           : target->Format() == RenderTextureFormat::Depth ? 0
                                                                            : 4;
        // Any depth buffer counts as four bytes a texel, whatever its bits. A 1024 x 1024 colour
        // target with depth and 4 samples is (4 + 4) * 4 + 4 = 36 bytes a texel, or 36 MB; the
        // resolved copy holds colour but no depth.
        const int depth = target->Format() == RenderTextureFormat::Depth ? 4 : (target->DepthBufferBits() > 0 ? 4 : 0);
        // A sample count of 0 is taken as 1, else the target would count as no bytes at all.
        const int samples = std::max(1, target->MsaaSamples());
        // A multisampled target keeps its samples and a resolved copy.
        return texels * (double(colour + depth) * samples + (samples > 1 ? colour : 0));
    }
    if (const auto* picture = dynamic_cast<const Texture2D*>(&texture)) {
        return texels * double(picture->BytesPerTexel()) * (picture->HasMipmaps() ? kMipShare : 1.0);
    }
    return texels * 4.0 * 6.0 * kMipShare;  // a cube
}

constexpr int kCostPairs = 2;  ///< Runs with and without each layer, taken in turn.

}  // namespace

// The driver names its threads "llvmpipe-N"; a thread's scheduled time is up to date while it sleeps, as they do
// once the GPU has been waited for.
double RasteriserMilliseconds() {
    // The sum runs from each thread's start, so take a reading before and after the work and
    // subtract.
    double total = 0.0;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty walk and the
    // result is 0 instead of an exception.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread may end between the listing and the read; its name then cannot be read and it
        // is passed over.
        if (!std::getline(comm, name) || !name.starts_with("llvmpipe")) continue;
        std::ifstream schedule(task.path() / "schedstat");
        double nanoseconds = 0.0;
        // The first number in schedstat is the time spent on a processor, in nanoseconds; the
        // numbers after it are not read.
        if (schedule >> nanoseconds) total += nanoseconds * 1e-6;
    }
    return total;
}

// Processor time of the calling thread, so time spent asleep or waiting is not in it. Both
// readings of a difference must come from the same thread. 2 s and 500,000 ns give 2000.5.
double ThisThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

void PrintMenuCensus() {
    // Sums over the textures that share a key, not the size of one: three pictures of 4 MB each
    // make a count of 3 and 12 MB.
    struct Group {
        int count = 0;
        double bytes = 0.0;
        double cpuBytes = 0.0;
    };
    std::map<std::tuple<std::string, int, int, std::string>, Group> groups;
    double gpu = 0.0;
    double cpu = 0.0;
    double meshBytes = 0.0;
    int meshes = 0;
    std::map<std::string, int> kinds;
    // The callback sees objects of all classes: it counts the class first, then leaves with false
    // unless the object is a texture to be added up. The total that CountLiveObjects may return is
    // not used here.
    CountLiveObjects([&](const Object& object) {
        kinds[typeid(object).name()]++;
        if (const auto* mesh = dynamic_cast<const Mesh*>(&object)) {
            ++meshes;
            // A flat 48 bytes a vertex, which is why the printed figure says "about"; indices are
            // not in it. 100,000 vertices print as 4.6 MB.
            meshBytes += double(mesh->VertexCount()) * 48.0;
        }
        const auto* texture = dynamic_cast<const Texture*>(&object);
        // A render target's sampleable depth is its owner's depth buffer, counted with the owner.
        if (!texture || dynamic_cast<const RenderTextureDepth*>(texture)) return false;
        // Stays for a texture that is neither a render target nor a flat picture, the same
        // fall-through as in TextureBytes. A new texture class needs a branch in both places.
        std::string kind = "cube";
        if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) {
            kind = "target fmt" + std::to_string(int(target->Format())) + " d" +
                   std::to_string(target->DepthBufferBits()) + " x" + std::to_string(target->MsaaSamples()) +
                   (target->IsCreated() ? "" : " (not made)");
        } else if (const auto* picture = dynamic_cast<const Texture2D*>(texture)) {
            kind = std::string("picture") + (picture->HasMipmaps() ? " mips" : "") +
                   (picture->IsReadable() ? " readable" : "");
        }
        // Kind, size and name together make the key, so targets that differ only in samples or in
        // being made get rows of their own. The first texture of a key creates its group with
        // zeros.
        Group& group = groups[{kind, texture->Width(), texture->Height(), texture->name}];
        double bytes = TextureBytes(*texture);
        double kept = 0.0;
        // Pixels kept in memory are looked up for flat pictures alone; other textures add 0 here.
        if (const auto* picture = dynamic_cast<const Texture2D*>(texture)) kept = double(picture->Pixels().size());
        ++group.count;
        group.bytes += bytes;
        group.cpuBytes += kept;
        gpu += bytes;
        cpu += kept;
        return true;
    });
    // A map stays in key order, so the groups are copied out to be sorted by size, largest first.
    std::vector<std::pair<std::tuple<std::string, int, int, std::string>, Group>> sorted(groups.begin(), groups.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
    std::printf("textures: %.1f MB for the driver, %.1f MB of pixels kept in memory\n", gpu / kMegabyte,
                cpu / kMegabyte);
    for (const auto& [key, group] : sorted) {
        // A row is dropped only when both figures are small, so a picture that is light for the
        // driver but heavy in memory still shows. Dropped groups remain in the totals above. One
        // 256 x 256 picture of 4 bytes a texel without mips is exactly 0.25 MB and is listed.
        if (group.bytes < 0.25 * kMegabyte && group.cpuBytes < 0.25 * kMegabyte) continue;
        const auto& [kind, width, height, name] = key;
        std::printf("  %3d x %5d x %-5d %-28s %7.1f MB  %7.1f MB kept  %s\n", group.count, width, height, kind.c_str(),
                    group.bytes / kMegabyte, group.cpuBytes / kMegabyte, name.c_str());
    }
    std::printf("meshes: %d, about %.1f MB of vertices\n", meshes, meshBytes / kMegabyte);
    std::vector<std::pair<std::string, int>> byKind(kinds.begin(), kinds.end());
    std::sort(byKind.begin(), byKind.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::printf("objects by kind:");
    for (std::size_t i = 0; i < std::min<std::size_t>(12, byKind.size()); ++i) {
        std::printf(" %s=%d", byKind[i].first.c_str(), byKind[i].second);
    }
    std::printf("\n");
    for (Camera* camera : Camera::AllCameras()) {
        // The rectangle's w is its height, so y 0.1 with w 0.8 prints as rows 0.10..0.90. The text
        // built for the target's size is a temporary that lives until this printf returns, which
        // is long enough for its c_str().
        std::printf("camera %-40s depth %5.1f mask %08x clear %d steps %zu drawn rows %.2f..%.2f target %s\n",
                    camera->gameObject().Path().c_str(), camera->depth, camera->cullingMask, int(camera->clearFlags),
                    camera->ImageStepCount(), camera->scissorRect.y, camera->scissorRect.y + camera->scissorRect.w,
                    camera->targetTexture ? (std::to_string(camera->targetTexture->Width()) + "x" +
                                             std::to_string(camera->targetTexture->Height()))
                                                .c_str()
                                          : "screen");
    }
    if (UIModule* ui = UIModule::Current()) {
        std::printf("canvases left undrawn under an opaque picture: %d\n", ui->HiddenCanvasCount());
        for (Canvas* canvas : ui->OverlayCanvases()) {
            const UIDrawList* list = ui->DrawListOf(*canvas);
            if (!list) continue;
            // What its triangles cover, in canvases (overlaps counted each time; clips not taken off).
            double covered = 0.0;
            // Three indices make a triangle. Testing i + 2 keeps the reads inside the list and
            // copes with an empty one: 7 indices give the triangles at 0 and 3, and the odd index
            // is left.
            for (std::size_t i = 0; i + 2 < list->indices.size(); i += 3) {
                const glm::vec3 a = list->positions[list->indices[i]], b = list->positions[list->indices[i + 1]],
                                c = list->positions[list->indices[i + 2]];
                // Half the z of the cross product is the triangle's area in the canvas plane.
                // Without abs, triangles wound in opposite directions would cancel out.
                covered += 0.5 * std::abs(double(glm::cross(b - a, c - a).z));
            }
            const glm::vec2 size = canvas->GetComponent<RectTransform>()->Size();
            // The lower bound keeps a canvas of zero size from dividing by zero.
            covered /= std::max(1e-6, double(size.x) * double(size.y));
            std::printf("canvas %-16s sorting %3d: %4d graphics, %3zu batches, %6zu vertices, covering %.2f\n",
                        canvas->gameObject().name.c_str(), canvas->sortingOrder, list->graphicsDrawn,
                        list->batches.size(), list->positions.size(), covered);
            for (const UIBatch& b : list->batches) {
                double area = 0.0;
                // Batches share the list's index array, each owning a run of it: firstIndex 6 with
                // indexCount 6 reads the triangles at 6 and 9.
                for (std::uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount; i += 3) {
                    const glm::vec3 a = list->positions[list->indices[i]], bb = list->positions[list->indices[i + 1]],
                                    c = list->positions[list->indices[i + 2]];
                    area += 0.5 * std::abs(double(glm::cross(bb - a, c - a).z));
                }
                area /= std::max(1e-6, double(size.x) * double(size.y));
                // The most texels of its picture a screen pixel spans: above UIModule's bound the batch samples the
                // picture's smaller levels too.
                const float texelsPerPixel = b.texelsPerUnit / std::max(1e-6f, canvas->ScaleFactor());
                // A batch without a material or shader is shown as "UI", one without a picture as
                // "-". For the last figure, 3 texels a unit at a scale factor of 1.5 are 2 texels
                // a pixel.
                std::printf("    batch %5u tris %-14s %-20s %.3f  %.2f texels a pixel%s\n", b.indexCount / 3,
                            b.material && b.material->GetShader() ? b.material->GetShader()->name.c_str() : "UI",
                            b.texture ? b.texture->name.c_str() : "-", area, texelsPerPixel,
                            b.texture && texelsPerPixel > UIModule::kTopLevelTexelsPerPixel ? ", mipmapped" : "");
            }
        }
    }
    const Graphics::Statistics& frame = Graphics::LastFrame();
    std::printf("last frame: %d cameras, %d draws, %d triangles, %d programs, %d states, %d binds\n", frame.cameras,
                frame.drawCalls, frame.triangles, frame.programChanges, frame.stateChanges, frame.textureBinds);
}

// Calls probeFrames once for the heading and then four times for each row, a run with and a run
// without in each of two pairs. The layers are tried one at a time, so savings of layers that
// depend on each other need not add up to the whole.
void PrintMenuLayerCosts(const std::function<LayerCost()>& probeFrames) {
    // The showroom turns by itself, and what a frame costs follows what it shows: every probe sees the same view.
    std::vector<std::pair<GarageCamera*, bool>> turning;
    for (Camera* camera : Camera::AllCameras()) {
        if (GarageCamera* garage = camera->GetComponent<GarageCamera>()) {
            // The old setting is kept beside the camera because some may have had turning off
            // already; the last line of the function puts back exactly what was found.
            turning.emplace_back(garage, garage->rotateAutoEnabled);
            garage->rotateAutoEnabled = false;
        }
    }
    // A busy machine moves a run's wall times by more than most layers cost, and slowly: each probe is measured in
    // pairs, beside a run without it, and in processor time too, which that moves least.
    const LayerCost all = probeFrames();
    std::printf(
        "layer costs (what a frame saves while each is left out, beside frames with it, of %.2f passes, %.1f ms "
        "of the rasteriser's threads and %.2f ms of the main thread):\n",
        all.passes, all.rasteriser, all.main);
    // The one measuring step behind each row. putBack must undo leaveOut completely, since the
    // next run is the "with" half of a pair or belongs to another layer. Both are called before
    // report returns, so the lambdas passed in may hold the caller's locals by reference.
    const auto report = [&](const std::string& what, const std::function<void()>& leaveOut,
                            const std::function<void()>& putBack) {
        LayerCost saved;
        for (int pair = 0; pair < kCostPairs; ++pair) {
            const LayerCost with = probeFrames();
            leaveOut();
            const LayerCost without = probeFrames();
            putBack();
            // Dividing each difference before adding gives the mean: savings of 1 ms and 3 ms add
            // 0.5 and 1.5, printing 2. A layer cheaper than the noise can come out slightly
            // negative.
            saved.passes += (with.passes - without.passes) / kCostPairs;
            saved.rasteriser += (with.rasteriser - without.rasteriser) / kCostPairs;
            saved.main += (with.main - without.main) / kCostPairs;
        }
        std::printf("  %6.2f passes %6.2f ms rasteriser %5.2f ms main  %s\n", saved.passes, saved.rasteriser,
                    saved.main, what.c_str());
    };
    // A copy, so the loops below walk one fixed list although the probes run frames in between.
    std::vector<Camera*> cameras = Camera::AllCameras();
    for (Camera* camera : cameras) {
        const std::uint32_t mask = camera->cullingMask;
        const CameraClearFlags clear = camera->clearFlags;
        report(
            "camera " + camera->gameObject().Path() + " drawing nothing",
            [&] {
                // Both have to go: with the mask alone at 0 the camera would still pay for its
                // clear.
                camera->cullingMask = 0;
                camera->clearFlags = CameraClearFlags::Nothing;
            },
            [&] {
                camera->cullingMask = mask;
                camera->clearFlags = clear;
            });
    }
    // The showroom's parts: the set by piece, the car and its mirror image by shader.
    for (Camera* camera : cameras) {
        if (!camera->GetComponent<GarageCamera>()) continue;
        std::map<std::string, std::vector<Renderer*>> parts;
        for (Renderer* renderer : Renderer::All()) {
            // The mask has one bit for each layer, so layer 8 is tested against 0x100. Renderers
            // this camera does not draw would only add rows that save nothing.
            if (!(camera->cullingMask & (1u << renderer->gameObject().Layer()))) continue;
            const std::string path = renderer->gameObject().Path();
            // Cuts the path before its second slash, so "Menu/Car/Body/Door" gives "Menu/Car".
            // With fewer than two slashes the search ends at npos and substr keeps the whole path;
            // with none, npos + 1 wraps to 0 and the second search fails as well.
            const std::size_t second = path.find('/', path.find('/') + 1);
            std::string key = path.substr(0, second);
            // Pieces of the set are split by object name, the rest by shader. Renderers that end
            // with the same key are switched off together and share one row; one without a
            // material or shader keeps the bare path.
            if (key.ends_with("GarageSet")) {
                key += "/" + renderer->gameObject().name;
            } else if (const Material* material = renderer->SharedMaterial().get(); material && material->GetShader()) {
                key += " " + material->GetShader()->name;
            }
            parts[key].push_back(renderer);
        }
        for (const auto& [key, renderers] : parts) {
            report(
                std::to_string(renderers.size()) + " renderers " + key,
                [&] {
                    for (Renderer* renderer : renderers) renderer->SetEnabled(false);
                },
                [&] {
                    for (Renderer* renderer : renderers) renderer->SetEnabled(true);
                });
        }
        const CameraClearFlags clear = camera->clearFlags;
        // The camera still clears, but to a plain colour, so the row shows what the sky costs
        // above an ordinary clear.
        report(
            "the sky (a plain clear instead)", [&] { camera->clearFlags = CameraClearFlags::SolidColor; },
            [&] { camera->clearFlags = clear; });
    }
    for (Camera* camera : cameras) {
        GarageCamera* garage = camera->GetComponent<GarageCamera>();
        // Cameras with the effect off are skipped: there is nothing to save, and putting back true
        // would turn it on.
        if (!garage || !garage->enablePostpro) continue;
        report(
            "the garage's depth of field (blur, composite)", [&] { garage->enablePostpro = false; },
            [&] { garage->enablePostpro = true; });
    }
    std::vector<Canvas*> canvases;
    for (Scene* scene : SceneManager::Current().Scenes()) {
        for (GameObject* root : scene->roots) {
            for (Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
                // Taken only if enabled, so that SetEnabled(true) afterwards restores the state
                // found. The list is complete before the first canvas is switched off.
                if (canvas->IsRootCanvas() && canvas->IsEnabled()) canvases.push_back(canvas);
            }
        }
    }
    for (Canvas* canvas : canvases) {
        report(
            "canvas " + canvas->gameObject().Path(), [&] { canvas->SetEnabled(false); },
            [&] { canvas->SetEnabled(true); });
    }
    // Must stay after the last probe, or later rows would compare different views of the showroom.
    for (auto [garage, enabled] : turning) garage->rotateAutoEnabled = enabled;
}

}  // namespace sv
