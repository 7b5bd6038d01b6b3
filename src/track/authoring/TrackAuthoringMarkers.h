#pragma once

#include <string>

#include <glm/glm.hpp>

#include "data/economy/Currency.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Component.h"
#include "track/TrackData.h"

namespace sv {

class RoadTrack;

/// Marks the river object of a world; the terrain building levels the ground along it.
class RoadTerrainRiver : public Component {};

/// Where a bridge crosses a river: the stretch of road it spans and the ground it levels.
class RoadBridge : public Component {
public:
    float startZ = -10.0f;  ///< Local units.
    float endZ = 10.0f;
    Bounds bridgeBoundsForTerrainLeveling;  ///< Local space.
    float riverLevel = -17.0f;              ///< Units.
};

/// Bake settings of a track's ambient occlusion, beside its RoadTrack.
class RoadTrackAmbientOcclusion : public Component {
public:
    int samples = 512;
    float maxRange = 10.0f;  ///< Units.
    float minRange = 0.01f;
    float intensity = 2.0f;
    bool useMeshColliders = true;
    int resolution = 1024;  ///< Texels.
    bool useMultichannel = true;

    RoadTrack* GetRoadTrack() const;
};

/// Marks an object whose children get a second texture-coordinate set when baked.
class GenerateUV2Children : public Component {};

/// Shows where a section of a track would lie while the layout is edited.
class RoadSectionVisualizer : public Component {
public:
    RoadSectionTrackValue section;
    int order = 0;
    glm::vec3 _localOffsetPosition{0.0f};
};

/// A row of copies of a template, straight or along an arc, turned into objects by the world building.
class PrefabInstanceArray : public Component {
public:
    enum class PrefabMirror : int { None = 0, X = 1, Y = 2, Z = 3, Rotate180 = 4 };
    enum class Curve : int { None = 0, Left = 1, Right = 2 };

    Ref<GameObject> prefab;
    int numPrefabs = 1;
    glm::vec3 offset{0.0f};
    glm::vec3 rotation{0.0f};  ///< Euler degrees.
    PrefabMirror mirror = PrefabMirror::None;
    float stepZ = 1.0f;  ///< Units between copies.
    float scaleZ = 1.0f;
    Curve curve = Curve::None;
    float curveRadius = 10.0f;  ///< Units.
    bool rotateUsingMidPoint = false;
};

/// Records of the adventure mode: a track to unlock and the best runs on it.
struct AdventureTrackData {
    std::string ident;
    std::string keyName;
    CurrencyValue unlockPrice;
    std::shared_ptr<RoadTrackData> track;
};

struct RoadTrackBestCarDistance {
    std::string carIdent;
    int distance = 0;  ///< Units.
};

struct RoadTrackBestCarTime {
    std::string carIdent;
    double time = 0.0;  ///< Seconds.
};

struct AdventureTrackStats {
    std::string adventureTrackIdent;
    bool unlocked = false;
    std::vector<RoadTrackBestCarDistance> bestCarDistances;
};

}  // namespace sv
