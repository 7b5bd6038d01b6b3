#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "menu/garage/GarageCamera.h"

namespace sv {

class GarageCarHandler;
class RawImage;

/// A menu panel's picture of the garage viewer: it shows the player's current car in the viewer while the panel
/// is open, draws the viewer's output, and hands the viewer to the touch surface over it. The first time it sees
/// the viewer it renders the snapshots that are missing, so that the car list shows the real cars.
class GaragePreviewPicture : public Component {
public:
    Ref<RawImage> picture;
    Ref<GarageCarHandler> handler;  ///< May be empty.
    /// Where the camera aims: the garage panel lifts the car above its car list.
    GarageCamera::LookAtOffsetType lookAt = GarageCamera::LookAtOffsetType::Normal;
    /// Factor on the viewer's framing distance while this picture shows it.
    float frameDistanceScale = 1.0f;
    /// Factor on the tangent of half the viewer's field of view at 4:3, eased in as the screen narrows from 16:9
    /// (wider screens keep 1): a panel whose side columns keep their width leaves the car less room on a narrow
    /// screen than the screen loses, and the camera cannot stand further back than the showroom's walls.
    float narrowFieldOfViewScale = 1.0f;

    /// Forgets that this run checked the snapshots, for tests and tools that start several games in one process:
    /// the next game's data folder has its own.
    static void ResetProcessState();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ShowCurrentCar();
    void OnCarSelect(const std::string& ident);

    /// The field of view factor that the screen's shape asks for now.
    float FieldOfViewScale() const;

    bool _framed = false;        ///< The viewer's camera has been set for this picture since it was shown.
    float _framedAspect = 0.0f;  ///< The screen's width over height when the car was framed.
};

}  // namespace sv
