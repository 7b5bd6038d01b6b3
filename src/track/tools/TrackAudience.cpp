// The spectators around the start grid: a few templates of cheering people in the environment's colours, handed
// to the track's audience pool.
#include <array>
#include <memory>

#include "engine/math/Quaternions.h"
#include "engine/render/TransformClip.h"
#include "engine/scene/GameObject.h"
#include "track/AudiencePool.h"
#include "track/RoadTrack.h"
#include "track/tools/TrackBuilder.h"
#include "track/tools/TrackBuilderParts.h"

namespace sv {

namespace {

constexpr int kSpectatorTemplates = 4;
const glm::quat kUpright{1.0f, 0.0f, 0.0f, 0.0f};

/// A bounce of `height` units `beats` times in `seconds`, arms raised by `raise` degrees on each beat.
std::shared_ptr<TransformClip> Cheer(const char* name, float seconds, int beats, float height, float raise) {
    auto clip = std::make_shared<TransformClip>();
    clip->name = name;
    clip->length = seconds;
    clip->wrap = ClipWrap::Loop;
    TransformClip::Track body;
    // Track paths are object names below the animated person, so they must match the names
    // BuildAudience gives the body and arms.
    body.path = "Body";
    TransformClip::Track left;
    left.path = "Body/Left arm";
    TransformClip::Track right;
    right.path = "Body/Right arm";
    for (int i = 0; i <= beats * 2; ++i) {
        float t = seconds * float(i) / float(beats * 2);
        bool up = i % 2 == 1;
        body.position.push_back({t, {0.0f, up ? height : 0.0f, 0.0f}});
        left.rotation.push_back({t, EulerToQuat({0.0f, 0.0f, up ? raise : 10.0f})});
        // The opposite sign mirrors the left arm's swing.
        right.rotation.push_back({t, EulerToQuat({0.0f, 0.0f, up ? -raise : -10.0f})});
    }
    clip->tracks = {body, left, right};
    return clip;
}

}  // namespace

// Relies on `_roadTrack` and the materials, which Build sets up before calling this.
void TrackBuilder::BuildAudience() {
    GameObject& root = GameObject::Create("Audience", &_roadTrack->transform(), false);
    AudiencePool& pool = root.AddComponent<AudiencePool>();
    const glm::vec4 skin{0.86f, 0.66f, 0.5f, 1.0f};
    const glm::vec4 trousers{0.18f, 0.2f, 0.26f, 1.0f};
    for (int i = 0; i < kSpectatorTemplates; ++i) {
        // Colours wrap around: with three of them, the fourth template wears the first again.
        glm::vec4 shirt = _environment.crowdColors[std::size_t(i) % _environment.crowdColors.size()];
        GameObject& person = GameObject::Create("Spectator", _templates.Get());
        GameObject& body = GameObject::Create("Body", &person.transform());
        MeshBuilder torso;
        // The legs run from 0 to 0.9, which puts the person's origin at the feet. The shirt starts
        // at 0.875, overlapping them so that no gap shows.
        torso.AddBox({0.0f, 0.45f, 0.0f}, {0.42f, 0.9f, 0.3f}, kUpright, trousers);
        torso.AddBox({0.0f, 1.2f, 0.0f}, {0.55f, 0.65f, 0.34f}, kUpright, shirt, parts::Shade(shirt, 0.7f));
        torso.AddBlob({0.0f, 1.72f, 0.0f}, {0.17f, 0.2f, 0.17f}, skin, parts::Shade(skin, 0.8f));
        AddDrawn("Figure", body.transform(), torso.mesh, _materials->colored);
        for (float side : {-1.0f, 1.0f}) {
            GameObject& arm = GameObject::Create(side < 0.0f ? "Left arm" : "Right arm", &body.transform());
            // The arm's origin is the shoulder, and its box starts just above that, so the clips'
            // rotations swing it from there rather than about its middle.
            arm.transform().SetLocalPosition({side * 0.3f, 1.45f, 0.0f});
            MeshBuilder a;
            a.AddBox({side * 0.06f, 0.32f, 0.0f}, {0.13f, 0.62f, 0.14f}, kUpright, shirt);
            a.AddBlob({side * 0.06f, 0.66f, 0.0f}, {0.08f, 0.08f, 0.08f}, skin, skin);
            AddDrawn("Arm", arm.transform(), a.mesh, _materials->colored);
        }
        TransformAnimation& animation = person.AddComponent<TransformAnimation>();
        // No clip starts by itself; one plays only when asked for.
        animation.playAutomatically = false;
        animation.clips = {Cheer("idle", 2.0f, 1, 0.03f, 20.0f),         Cheer("applause", 0.8f, 2, 0.05f, 60.0f),
                           Cheer("applause2", 0.6f, 2, 0.08f, 80.0f),    Cheer("celebration", 0.9f, 2, 0.3f, 150.0f),
                           Cheer("celebration2", 0.7f, 2, 0.4f, 165.0f), Cheer("celebration3", 0.5f, 2, 0.5f, 170.0f)};
        pool.prefabs.emplace_back(person.AddComponent<Audience>());
    }
    // Activated last, once the pool's prefab list is full.
    root.SetActive(true);
}

}  // namespace sv
