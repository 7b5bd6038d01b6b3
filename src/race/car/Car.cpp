/*
 * Puts one racer on the road and runs it: it builds the model, picks the driver, tracks the road
 * underneath and leaves the driving itself to a state machine. Initialize has to run before Start,
 * which chooses driver, components and first state from the racer's profile. Each Update refreshes
 * place and surface, turns the driver's brake and nitro into an armed drift or a boost, and then
 * updates the current state. Move and Rotate change the pose and keep a copy of it, from which the
 * race location is computed.
 */
#include "race/car/Car.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/GamePrefabsManager.h"
#include "race/RaceMath.h"
#include "race/car/CarAudio.h"
#include "race/car/CarDamage.h"
#include "race/car/CarState.h"
#include "race/car/CarWheelSystem.h"
#include "race/car/RoadProbe.h"
#include "race/drivers/ControlHandler.h"
#include "race/drivers/ControlHandlerAI.h"
#include "race/drivers/ControlHandlerScreen.h"
#include "race/ghosts/ControlHandlerGhost.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/PlayerInfoBillboard.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"
#include "track/RoadSurfaceData.h"
#include "visuals/CarModel.h"

namespace sv {

namespace {
constexpr float kArmedDriftSeconds = 1.0f;    ///< A brake request keeps a drift armed this long.
constexpr float kTopSpeedMargin = 1.0f;       ///< Units per second below top speed that still count as top speed.
constexpr float kMaxSpeedTrickLinger = 1.0f;  ///< Seconds the MaxSpeed trick stays open below top speed.
/// A car without a measured model: about 3.2 wide, 1.4 tall and 6.5 long, origin on the ground.
constexpr glm::vec3 kDefaultBodySize{3.2f, 1.4f, 6.5f};
constexpr float kDefaultBodyworkRoll = 4.0f;  ///< Degrees of drift roll without a model's own value.
}  // namespace

// Walks the hits in the order given. A primary road surface ends the walk, a secondary one is
// noted but can still be replaced by a later road hit, and terrain counts only while no chunk has
// been found. Terrain A, secondary B, primary C therefore resolves to C with terrain collision
// off.
RoadProbeResult RoadProbeResult::Resolve(const std::vector<RoadProbeHit>& hits, bool roadBoundsCollisionEnabled) {
    RoadProbeResult result;
    bool stoppedByPrimary = false;
    bool sawSecondary = false;
    for (const RoadProbeHit& hit : hits) {
        if (hit.isRoadSurface) {
            result.chunk = hit.chunk;
            result.surfaceType = hit.surfaceType;
            result.usesTerrainSurface = false;
            if (!hit.isSecondary) {
                stoppedByPrimary = true;
                break;
            }
            sawSecondary = true;
        } else if (!result.chunk && hit.isTerrain) {
            result.chunk = hit.chunk;
            result.usesTerrainSurface = true;
        }
    }
    // One road surface of either kind is enough to turn terrain collision off; with terrain alone,
    // or no hits, the car's own setting decides.
    result.canCollideWithTerrain = (stoppedByPrimary || sawSecondary) ? false : roadBoundsCollisionEnabled;
    return result;
}

std::function<ControlHandler*(Car&)> Car::ghostDriverFactory;

Car::Car() = default;
// Copies the tunable values and component references only. The racer, state machine, driver,
// physics pose and cached bounds start afresh, because they belong to one running car, so a copy
// needs its own Initialize and Start. A new member that copies should carry over must be added to
// this list.
Car::Car(const Car& other)
    : Component(other),
      rotationSpeedOnMove(other.rotationSpeedOnMove),
      rotationSpeedOnSkidSteerPerUnit(other.rotationSpeedOnSkidSteerPerUnit),
      yawSpeedPerUnit(other.yawSpeedPerUnit),
      rotationMaxRoadDeviationAngle(other.rotationMaxRoadDeviationAngle),
      ghost(other.ghost),
      ghostOpacity(other.ghostOpacity),
      engine(other.engine),
      wheelSystem(other.wheelSystem),
      yaw(other.yaw),
      spin(other.spin),
      pitchAndRoll(other.pitchAndRoll),
      carAudio(other.carAudio),
      carDamage(other.carDamage),
      model(other.model),
      effectsGroupImpactGuardrail(other.effectsGroupImpactGuardrail),
      roadBoundsCollisionEnabled(other.roadBoundsCollisionEnabled),
      canNitro(other.canNitro),
      canBrake(other.canBrake) {}
Car::~Car() = default;

// Set-up.

void Car::Initialize(const Racer& racer) {
    _racer = racer;
    // Without a measured model the car's front stands at the line from its nominal length.
    float halfLength = kDefaultBodySize.z * 0.5f;
    if (CarModel* look = CreateModel()) {
        Bounds box = look->GetBodyworkBounds();
        // A box without length is no measurement, so the nominal half length stays.
        if (box.extents.z > 0.0f) halfLength = box.extents.z;
    }
    // With the nominal length of 6.5 the origin stands at z = -3.25, which puts the nose at z = 0.
    _startingLineOffset = {0.0f, 0.0f, -halfLength};
    transform().SetPosition(_startingLineOffset);
    if (engine) engine->gasMultiplier = _racer.profile.gasMultiplier;
}

CarModel* Car::CreateModel() {
    GamePrefabsManager* prefabs = GamePrefabsManager::instance.Get();
    Transform* body = pitchAndRoll.Get();
    // A missing factory or parent is not an error: the car goes on without a model, and the
    // methods that ask for one fall back to nominal values.
    if (!prefabs || !prefabs->carModel || !body) return nullptr;
    GameObject* made = prefabs->carModel(_racer.profile, *body);
    CarModel* look = made ? made->GetComponent<CarModel>() : nullptr;
    if (!look) return nullptr;
    model = *look;
    Transform& t = look->transform();
    t.SetParent(body, false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetRotation(glm::quat(1, 0, 0, 0));
    // Pitch and roll turn about the axles' midpoint at wheel-centre height.
    glm::vec3 modelOffset{0.0f, -look->wheelRadius, -look->wheelZOffset};
    t.SetLocalPosition(modelOffset);
    // Raising the body by the wheel radius cancels the model's drop: with a radius of 0.5 the
    // model hangs at -0.5 under a body at 0.5, so its ground level stays at 0 while the body is
    // level.
    body->SetLocalPosition({0.0f, look->wheelRadius, 0.0f});
    if (CarWheelSystem* wheels = wheelSystem.Get()) {
        CarWheelSystem::WheelGeometry& g = wheels->geometry;
        // Geometry and wheel template are filled in here, ahead of the EnsureWheels call that
        // Start makes for opponents.
        g.radius = look->wheelRadius;
        g.width = look->wheelWidth;
        g.xSpacingFront = look->wheelXSpacingFront;
        g.xSpacingRear = look->wheelXSpacingRear;
        g.zSpacing = look->wheelZSpacing;
        g.zOffset = look->wheelZOffset;
        g.extraAxlesZ = look->wheelExtraAxlesZ;
        // The wheels hang in the model's own space, so the model's wheel anchors are where they turn.
        if (Transform* wheelRoot = wheels->root.Get()) wheelRoot->SetLocalPosition(modelOffset);
        if (prefabs->carWheel) {
            if (GameObject* wheel = prefabs->carWheel(_racer.profile, *look)) wheels->wheelTemplate = *wheel;
        }
    }
    return look;
}

// The order matters: the driver must exist before the opponent branch asks whether it replays a
// file, and that answer decides whether bodies, colliders and engine stay in use and which state
// comes first.
void Car::Start() {
    _stateMachine = std::make_unique<CarStateMachine>(*this);
    if (Transform* g = ghost.Get()) g->gameObject().SetActive(!IsLocalPlayer());
    UpdateRoadChunkInfo();
    CreateDriver();
    if (IsLocalPlayer()) {
        _physicsPosition = transform().Position();
        _physicsRotation = transform().Rotation();
        // Taking the engine's present gear keeps the first Update from seeing an upshift that
        // never happened.
        _lastGear = engine ? engine->gear() : 0;
        _stateMachine->SetState(CarStateType::Init);
    } else {
        // Opponents are silent and do not take damage; their wheels are built before the system is switched off.
        if (CarAudio* audio = carAudio.Get()) audio->DisableAllSources();
        if (CarWheelSystem* wheels = wheelSystem.Get()) {
            wheels->EnsureWheels();
            wheels->SetEnabled(false);
        }
        if (CarDamage* damage = carDamage.Get()) damage->SetEnabled(false);
        _physicsPosition = transform().Position();
        _physicsRotation = transform().Rotation();
        _lastGear = engine ? engine->gear() : 0;
        ControlHandler* driver = _controlHandler.Get();
        if (driver && driver->IsFileGhostHandler()) {
            // A replayed ghost is only placed: nothing of it takes part in the physics, and it has no engine.
            for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(true)) GameObject::Destroy(*body);
            for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true)) collider->SetEnabled(false);
            if (engine) engine->SetEnabled(false);
            if (CarAudio* audio = carAudio.Get()) audio->SetEnabled(false);
            _stateMachine->SetState(CarStateType::GhostInit);
        } else {
            _stateMachine->SetState(CarStateType::Init);
        }
        CreateBillboard();
    }
    // The first bounds query fixes the cached local box, so for opponents it has to follow
    // EnsureWheels; wheels built later would not widen it.
    size = GetCarBounds().Size();
    if (ControlHandler* driver = _controlHandler.Get()) {
        driver->gameObject().name += fmt::format(" (Car{})", GetPlayerNumber());
        // CreateDriver only stores the driver; the link back to this car is made here.
        driver->car = *this;
    }
}

void Car::LateUpdate() {
    // An opponent outside the race camera's view is not drawn until it comes back into view.
    if (IsLocalPlayer()) return;
    CarState* state = _stateMachine ? _stateMachine->state() : nullptr;
    // A state that forbids hiding leaves the sight flag at its last value.
    if (!state || !state->canHideByCameraOcclusion()) return;
    CarCamera* rig = CarCamera::GetCarCamera();
    if (!rig) return;
    isInsideCameraSight = rig->TestBoundsOnCamera(GetCarBounds());
    // Coming back into view only sets the flag again; this method never raises the opacity itself.
    if (!isInsideCameraSight) ghostOpacity = 0.0f;
}

void Car::CreateBillboard() {
    GamePrefabsManager* prefabs = GamePrefabsManager::instance.Get();
    GameObject* source = prefabs ? prefabs->playerInfoBillboard.Get() : nullptr;
    HUDManager* hud = HUDManager::Current();
    HUD* panel = hud ? hud->hud.Get() : nullptr;
    Transform* container = panel ? panel->playerInfoBillboardContainer.Get() : nullptr;
    // Without a prefab or an open HUD the opponent simply has no billboard.
    if (!source || !container) return;
    GameObject& copy = GameObject::Instantiate(*source, container);
    copy.transform().SetParent(container, false);
    copy.SetActive(true);
    if (PlayerInfoBillboard* billboard = copy.GetComponent<PlayerInfoBillboard>()) {
        billboard->SetCar(this);
        playerInfoBillboard = *billboard;
    }
}

void Car::CreateDriver() {
    // Being the local player takes precedence: such a racer gets the screen driver even when its
    // entry holds a valid ghost. An opponent without a valid ghost is driven by the AI.
    const bool ghostDriven = !IsLocalPlayer() && _racer.profile.hasValidGhost;
    GameObject& object = GameObject::Create(IsLocalPlayer() ? "ControlHandlerScreen"
                                            : ghostDriven   ? "ControlHandlerGhost"
                                                            : "ControlHandlerAI");
    if (IsLocalPlayer()) {
        ControlHandlerScreen& screen = object.AddComponent<ControlHandlerScreen>();
        // The player's controls start switched off, and Start does not switch them on.
        screen.isControlEnabled = false;
        _controlHandler = screen;
    } else if (ghostDriven) {
        _controlHandler = object.AddComponent<ControlHandlerGhost>();
    } else {
        ControlHandlerAI& ai = object.AddComponent<ControlHandlerAI>();
        GameManager* game = GameManager::Current();
        if (game && game->isTutorial()) ai.SetAdaptativeBehaviour(std::make_unique<AIBehaviourAdaptativeTutorial>());
        _controlHandler = ai;
    }
}

ControlHandler* Car::controlHandler() const {
    return _controlHandler.Get();
}

void Car::SetControlHandler(ControlHandler& driver) {
    // Both directions are linked together; the former driver is neither destroyed nor told.
    _controlHandler = driver;
    driver.car = *this;
}

// Pose.

Rigidbody* Car::Body() {
    // Components are added after the others, so the first live one stays first while it lives.
    Rigidbody* body = _body.Get();
    // Start destroys the bodies of a replayed ghost, so a cached body that is gone or going must
    // not be moved. When the new lookup finds none, Move and Rotate write the transform instead.
    if (!body || body->IsBeingDestroyed()) {
        body = GetComponent<Rigidbody>();
        _body = body ? Ref<Rigidbody>(*body) : Ref<Rigidbody>();
    }
    return body;
}

void Car::Move(glm::vec3 position) {
    // Without a physics world (tools, tests of the logic alone) the pose is written directly.
    Rigidbody* body = PhysicsModule::Active() ? Body() : nullptr;
    if (body) {
        body->MovePosition(position);
    } else {
        transform().SetPosition(position);
    }
    // Update computes the race location from this copy, so a pose change that bypasses Move leaves
    // the location behind.
    _physicsPosition = position;
}

void Car::Rotate(glm::quat rotation) {
    Rigidbody* body = PhysicsModule::Active() ? Body() : nullptr;
    if (body) {
        body->MoveRotation(rotation);
    } else {
        transform().SetRotation(rotation);
    }
    _physicsRotation = rotation;
}

glm::vec3 Car::GetStartLinePosition(bool intro) const {
    glm::vec3 o = _startingLineOffset;
    int n = GetPlayerNumber();
    // In the intro, cars stand in two staggered files, odd numbers at +5 and even ones at -5, each
    // 8 units behind the one before: number 3 stands at x +5, z -16 from the offset.
    if (intro) return {o.x + (n % 2 != 0 ? 5.0f : -5.0f), o.y, o.z + static_cast<float>(1 - n) * 8.0f};
    GameManager* game = GameManager::Current();
    int count = game ? static_cast<int>(game->cars.size()) : 1;
    // The grid is one row with 6 units between neighbours, centred on the offset: four cars stand
    // at x +9, +3, -3 and -9. The count comes from the game's car list, so the places shift when
    // that list changes.
    return {o.x + 3.0f * static_cast<float>(count - 1) - 6.0f * static_cast<float>(n - 1), o.y, o.z};
}

// Road tracking.

RoadChunk* Car::lastRoadChunkVisited() const {
    return _lastRoadChunkVisited.Get();
}

void Car::UpdateRoadChunkInfo() {
    std::vector<RoadProbeHit> hits = ProbeRoad(transform().Position());
    RoadProbeResult result = RoadProbeResult::Resolve(hits, roadBoundsCollisionEnabled);
    GameManager* game = GameManager::Current();
    _canCollideWithTerrain = result.canCollideWithTerrain;
    if (result.chunk) {
        _lastRoadChunkVisited = result.chunk;
        _lastRoadSurfaceVisited = !game                       ? nullptr
                                  : result.usesTerrainSurface ? game->TerrainSurfaceRecord()
                                                              : game->SurfaceRecord(result.surfaceType);
    } else {
        // Off every known chunk the surface becomes terrain, but the last chunk is kept, so the
        // race location still has something to be measured against.
        _lastRoadSurfaceVisited = game ? game->TerrainSurfaceRecord() : nullptr;
    }
}

// Queries.

bool Car::IsLocalPlayer() const {
    return _racer.profile.isLocalPlayer;
}

int Car::GetPlayerNumber() const {
    return _racer.profile.playerNumber;
}

bool Car::HasState(CarStateType type) const {
    CarState* state = _stateMachine ? _stateMachine->state() : nullptr;
    return state && state->type() == type;
}

bool Car::IsMovingOrSkidding() const {
    return HasState(CarStateType::Move) || HasState(CarStateType::Skid);
}
bool Car::IsSkidding() const {
    return HasState(CarStateType::Skid);
}
float Car::maxBodyworkRoll() const {
    if (CarModel* look = model.Get()) return look->maxBodyworkRoll;
    return kDefaultBodyworkRoll;
}

bool Car::IsStopped() const {
    // A car without an engine is never reported as stopped.
    return engine && race::Approximately(engine->speedUnits(), 0.0f);
}

int Car::GetRacePosition() const {
    GameManager* game = GameManager::Current();
    if (!game) return 1;
    const RacePlayerCurrentStatus* status = game->raceCurrentStatus().GetPlayerCurrentStatus(*this);
    return status ? status->racePosition : 1;
}

bool Car::CanGhostByProximity() const {
    CarState* state = _stateMachine ? _stateMachine->state() : nullptr;
    return isInsideCameraSight && state && state->canGhostByProximity();
}

float Car::GetGripOnCurrentSurface() const {
    const RoadSurfaceData* surface = lastRoadSurfaceVisited();
    return surface && surface->isSpecialGrip ? GetSpecialGrip() : GetNormalGrip();
}

float Car::GetSkidSpeedUnits(bool skidReduction) const {
    const RoadSurfaceData* surface = lastRoadSurfaceVisited();
    if (!surface) return 0.0f;
    float g = surface->isSpecialGrip ? GetSpecialGrip() : GetNormalGrip();
    // Better grip raises the speed at which skidding sets in: between 40 and 80 units, a grip of
    // 0.5 gives 60, or 36 with skid reduction.
    return race::Lerp(surface->minSkidUnits, surface->maxSkidUnits, g) * (skidReduction ? 0.6f : 1.0f);
}

float Car::GetRoadSurfaceGripBasedOnSpeed(bool skidReduction) const {
    const RoadSurfaceData* surface = lastRoadSurfaceVisited();
    if (!surface || !engine) return 1.0f;
    float s = GetSkidSpeedUnits(skidReduction);
    float v = engine->speedUnits();
    // Grip falls in two stretches: from 1 at rest to maxSkidGrip at the skid speed, then to
    // minSkidGrip at top speed. With a skid speed of 60, a top speed of 100 and grips of 0.8 and
    // 0.4, a speed of 30 gives 0.9 and 80 gives 0.6.
    if (s > v) return race::Lerp(1.0f, surface->maxSkidGrip, race::InverseLerp(0.0f, s, v));
    return race::Lerp(surface->maxSkidGrip, surface->minSkidGrip,
                      race::InverseLerp(s, _racer.profile.skills.engine.maxSpeed, v));
}

void Car::InitializeLocalYawBounds() {
    // A box with any width counts as measured and is not measured again, even if model or wheels
    // change later.
    if (!race::Approximately(_localYawBounds.Size().x, 0.0f)) return;
    Transform* yawTransform = yaw.Get();
    if (!yawTransform) yawTransform = &transform();
    glm::quat saved = yawTransform->Rotation();
    // The sources are axis-aligned world boxes, so the car is turned straight while they are read;
    // measured at 45 degrees, the box would come out too wide.
    yawTransform->SetRotation(glm::quat(1, 0, 0, 0));
    // The body's nominal box on the ground, taken in with the wheels when they exist.
    Bounds world = Bounds::FromMinMax(
        yawTransform->Position() - glm::vec3(kDefaultBodySize.x, 0, kDefaultBodySize.z) * 0.5f,
        yawTransform->Position() + glm::vec3(kDefaultBodySize.x * 0.5f, kDefaultBodySize.y, kDefaultBodySize.z * 0.5f));
    if (CarModel* look = model.Get()) {
        // The model's own bodywork, once it draws, in place of the nominal box.
        Bounds body = look->GetBodyworkBounds();
        if (body.extents.x > 0.0f) world = body;
    }
    if (CarWheelSystem* wheels = wheelSystem.Get()) {
        if (std::optional<Bounds> w = wheels->WorldBounds()) {
            world.Encapsulate(w->Min());
            world.Encapsulate(w->Max());
        }
    }
    // The converted corners need not remain smallest and largest, so they are sorted again on each
    // axis.
    glm::vec3 a = yawTransform->InverseTransformPoint(world.Min());
    glm::vec3 b = yawTransform->InverseTransformPoint(world.Max());
    _localYawBounds = Bounds::FromMinMax(glm::min(a, b), glm::max(a, b));
    // The saved heading must be restored on every path, so a return added above would leave the
    // car facing forward.
    yawTransform->SetRotation(saved);
}

Bounds Car::GetLocalCarBounds() {
    InitializeLocalYawBounds();
    return _localYawBounds;
}

Bounds Car::GetCarBounds() {
    Bounds local = GetLocalCarBounds();
    Transform* yawTransform = yaw.Get();
    if (!yawTransform) yawTransform = &transform();
    glm::vec3 min(1e30f);
    glm::vec3 max(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the sides of a corner: 5 is binary 101 and gives +x, -y, +z.
        // All eight are needed because the car may be turned: at 90 degrees, a box 3.2 wide and
        // 6.5 long becomes 6.5 wide and 3.2 long.
        glm::vec3 corner = local.center + local.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        glm::vec3 p = yawTransform->TransformPoint(corner);
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return Bounds::FromMinMax(min, max);
}

std::string Car::LayerNameForPlayer(int playerNumber) {
    // Numbers 2 to 4 have layers of their own, so 3 gives CarGhost3, while 1 and 5 both give Car.
    if (playerNumber >= 2 && playerNumber <= 4) return fmt::format("CarGhost{}", playerNumber);
    return "Car";
}

std::string Car::GetLayerName() const {
    return LayerNameForPlayer(GetPlayerNumber());
}

// Per frame.

void Car::PlayUpshiftEffect() {
    if (CarModel* look = model.Get()) look->PlayExhaustSpitFlameParticles();
}

void Car::Update() {
    if (!_stateMachine) return;
    ControlHandler* driver = controlHandler();
    // A replayed ghost has no working engine, so gears, drift arming and tricks are skipped; its
    // effects follow the driver's brake and nitro directly.
    if (driver && driver->IsFileGhostHandler()) {
        UpdateRoadChunkInfo();
        EnableBoostEffects(driver->IsNitro(), CarEngine::BoostType::Input);
        EnablePrepareSkidEffects(driver->IsBrake());
        _stateMachine->Update();
        return;
    }
    if (RoadChunk* chunk = _lastRoadChunkVisited.Get()) {
        RoadSection* section = chunk->section.Get();
        // This uses the chunk from the earlier probe; the probe below replaces it afterwards. A
        // chunk without a section counts as section 0.
        _raceLocation = RaceLocation(section ? section->order : 0, chunk->order,
                                     chunk->GetPercentageAtWorldPoint(_physicsPosition));
    }
    UpdateRoadChunkInfo();

    if (engine) {
        if (engine->gear() > _lastGear) PlayUpshiftEffect();
        _lastGear = engine->gear();
    }

    float dt = Time::DeltaTime();
    _preparedForSkidElapsed += dt;
    // Brake wins over nitro when both are held. Each braking frame restarts the timer, so a drift
    // stays armed for one second after the brake is released.
    if (canBrake && driver && driver->IsBrake()) {
        _isPreparedForSkid = true;
        _preparedForSkidElapsed = 0.0f;
    } else if (canNitro && driver && driver->IsNitro()) {
        TryEnableBoostCoroutine(CarEngine::BoostType::Input);
    }

    if (!IsLocalPlayer()) {
        if (CarWheelSystem* wheels = wheelSystem.Get(); wheels && engine) {
            // Start switches an opponent's wheel system off, so its wheels are turned from here by
            // the distance driven in this frame.
            wheels->AddSpinRotation(engine->speedUnits() * dt, false);
        }
    } else {
        UpdateMaxSpeedTrick();
    }

    if (!_isFinishLineCrossed) {
        if (_preparedForSkidElapsed > kArmedDriftSeconds) _isPreparedForSkid = false;
        EnablePrepareSkidEffects(_preparedForSkidElapsed <= kArmedDriftSeconds);
    }
    // The state runs last, so that it works with this frame's surface, boost and drift arming.
    _stateMachine->Update();
}

void Car::UpdateMaxSpeedTrick() {
    // Top speed earns only until the line: the results may stay open for long after it.
    if (!engine || _isFinishLineCrossed) return;
    GameManager* game = GameManager::Current();
    if (!game) return;
    float speed = engine->speedUnits();
    if (speed < _racer.profile.skills.engine.maxSpeed - kTopSpeedMargin) return;
    // A trick that is still open is continued, so a brief dip below top speed keeps its distance;
    // once it has closed, the next one starts again from 0.
    std::shared_ptr<Trick> trick = game->GetUnfinishedTrick(Trick::TrickType::MaxSpeed);
    if (!trick) {
        _maxSpeedTrick = 0.0f;
        trick = std::make_shared<Trick>(Trick::TrickType::MaxSpeed, 0, 0, false);
        game->AddTrick(trick);
    }
    // The distance is summed as a float and floored only for display and pay: at 100 units per
    // second and 60 frames, flooring each frame's 1.67 would lose two fifths of it. A quantity of
    // 150 pays 37, from 37.5.
    _maxSpeedTrick += speed * Time::DeltaTime();
    trick->quantity = static_cast<int>(std::floor(_maxSpeedTrick));
    trick->money = static_cast<int>(std::floor(Trick::moneyMaxSpeedPerUnit * static_cast<float>(trick->quantity)));
    // Renewed in every frame at top speed, so the countdown to closing begins only when the car
    // slows down.
    trick->autoFinishTime = kMaxSpeedTrickLinger;
}

void Car::FixedUpdate() {
    if (_stateMachine) _stateMachine->FixedUpdate();
}

void Car::OnEnable() {
    // The state machine exists only from Start on, so an earlier enable has nothing to notify.
    if (_stateMachine) _stateMachine->OnEnable();
}

void Car::OnDisable() {
    if (_stateMachine) _stateMachine->OnDisable();
}

}  // namespace sv
