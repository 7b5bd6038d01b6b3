#include <cmath>
#include <set>

#include <fmt/format.h>

#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/SceneLoader.h"
#include "app/services/ads/AdBannerManager.h"
#include "content/menu/MenuLayout.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/ObjectCensus.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuManager.h"
#include "race/GameManager.h"
#include "racehud/hud/HUDManager.h"

#include "data/progress/PlayerStats.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "visuals/CarModel.h"

namespace sv {
namespace {

/// The prize panel's full-screen tap area (the menu has other objects named "Backdrop").
constexpr const char* kPrizeTapArea = "PendingPrizes/PendingPrizesPanel/Panel/Backdrop";
constexpr const char* kPrizePrompts = "PendingPrizes/PendingPrizesPanel/Panel/Prompts";
constexpr const char* kPrizeOk = "PendingPrizes/PendingPrizesPanel/Panel/PrizeOk";

GarageCarPreview* Viewer() {
    GameObject* object = GameObject::FindWithTag("CarPreview");
    return object ? object->GetComponent<GarageCarPreview>() : nullptr;
}

bool MenuShows() {
    MenuManager* menu = MenuManager::instance.Get();
    return menu && !LoadingShows() && menu->IsLeagueProgressBooked();
}

/// How far a UI object's lower edge stands above the strip that the menu keeps for the ad banner, in pixels: what a
/// player must read or tap must not lie under the banner (negative: it does).
float ClearanceOverTheBanner(Journey& journey, const std::string& path) {
    GameObject* object = GameObject::Find(path);
    if (!object) {
        ADD_FAILURE() << path << " is missing";
        return 0.0f;
    }
    const auto corners = static_cast<RectTransform&>(object->transform()).WorldCorners();
    const float strip = menulook::kBannerStrip / theme::kReference.y * float(journey.ScreenSize().y);
    return corners[0].y - strip;
}

void ShotAtEveryShape(Journey& journey, const std::string& label) {
    constexpr glm::ivec2 kShapes[] = {{1024, 768}, {1280, 720}, {1600, 720}};
    for (glm::ivec2 shape : kShapes) {
        journey.Resize(shape);
        journey.Seconds(0.3);
        journey.Shot(fmt::format("{}_{}x{}", label, shape.x, shape.y));
    }
    journey.Resize({1280, 720});
    journey.Frames(2);
}

/// The vignette darkens the picture's corners to well under this share of their brightness without it.
constexpr float kVignetteAtMost = 0.7f;
constexpr int kCornerPixels = 24;  ///< The side of the square read at the lower left corner.

/// The next frame, read back.
Bitmap NextFrame(Journey& journey, const std::string& label) {
    const std::filesystem::path path = journey.DataFolder() / (label + ".png");
    journey.game().render().RequestScreenshot(path);
    journey.DrawFrame();
    return Bitmap::Load(path);
}

/// The mean brightness (0 .. 255) of the next frame's lower left corner, where the showroom's floor shows.
float CornerBrightness(Journey& journey, const std::string& label) {
    const Bitmap picture = NextFrame(journey, label);
    if (picture.width < kCornerPixels || picture.height < kCornerPixels) {
        ADD_FAILURE() << "no picture of " << label;
        return 0.0f;
    }
    float sum = 0.0f;
    for (int y = 0; y < kCornerPixels; ++y) {
        for (int x = 0; x < kCornerPixels; ++x) {
            const glm::u8vec4 c = picture.At(x, y);
            sum += (float(c.x) + float(c.y) + float(c.z)) / 3.0f;
        }
    }
    return sum / float(kCornerPixels * kCornerPixels);
}

/// What stays alive between two menu visits.
struct Census {
    std::size_t objects = 0;
    std::size_t textures = 0;
    std::size_t renderTargets = 0;
    bool operator==(const Census&) const = default;
};

Census TakeCensus() {
    Census c;
    c.objects = CountLiveObjects();
    c.textures = CountLiveObjects([](const Object& o) { return dynamic_cast<const Texture*>(&o) != nullptr; });
    c.renderTargets =
        CountLiveObjects([](const Object& o) { return dynamic_cast<const RenderTexture*>(&o) != nullptr; });
    return c;
}

void VisitMenu(Journey& journey) {
    SceneLoader::instance->LoadMenuScenes();
    ASSERT_TRUE(journey.WaitFor([] { return LoadingShows(); }, 10.0, "the loading screen"));
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu"));
    journey.Seconds(1.0);
}

/// The garage takes the place of the fresh start's first scene.
void OpenGarage(Journey& journey) {
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 10.0));
}

TEST(Showroom, TheGarageShowsTheCarAndTakesDragPressAndWheel) {
    Journey journey("showroom");
    OpenGarage(journey);
    journey.game().engine().Scenes().LoadSceneAsync("Garage");
    ASSERT_TRUE(journey.WaitForScene("Garage", 10.0));
    journey.Seconds(1.6);
    GarageCarPreview* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->currentModel(), nullptr);
    GarageCamera* camera = viewer->mainCamera();
    journey.Shot("garage-16x9");

    // The mirrored copy under the floor draws the body's lighter build; the car on show keeps its full one.
    const CarModel* shown = viewer->currentModel();
    const CarModel* mirrored = viewer->reflectionRoot->gameObject().GetComponentInChildren<CarModel>(true);
    ASSERT_NE(mirrored, nullptr);
    ASSERT_NE(mirrored, shown);
    const MeshFilter* body = shown->opaqueBody.Get();
    const MeshFilter* mirroredBody = mirrored->opaqueBody.Get();
    ASSERT_TRUE(body && mirroredBody && body != mirroredBody);
    ASSERT_FALSE(body->farLevels.empty());
    EXPECT_NE(body->sharedMesh, body->farLevels.front().mesh);
    EXPECT_EQ(mirroredBody->sharedMesh, body->farLevels.front().mesh);
    // The mirror image's blob shadow faces down, away from the camera, and draws no pixel: its quads are left out,
    // the one under the body included, which the shadow adds as it initialises. The car's own still draw.
    const auto shadowQuadsOn = [](const CarModel& model) {
        int on = 0;
        for (const Renderer* r : model.shadowRoot->gameObject().GetComponentsInChildren<Renderer>(true)) {
            on += r->IsEnabled() ? 1 : 0;
        }
        return on;
    };
    EXPECT_GE(shadowQuadsOn(*shown), 3) << "the body's, the four wheels' one mesh and the one under the body";
    EXPECT_EQ(shadowQuadsOn(*mirrored), 0);
    // The car's paint reads the sky from the showroom's colours, through copies of its looks' materials that its
    // mirror image shares; the looks' own materials, which other views of the car draw, do not.
    const auto bodyMaterials = [](const GameObject& root) {
        std::set<const Material*> found;
        for (const Renderer* r : root.GetComponentsInChildren<Renderer>(true)) {
            for (const auto& m : r->sharedMaterials) {
                if (m && m->GetShader() && m->GetShader()->name == "CarBody") found.insert(m.get());
            }
        }
        return found;
    };
    const std::set<const Material*> carPaint = bodyMaterials(viewer->carRootRef->gameObject());
    ASSERT_FALSE(carPaint.empty());
    EXPECT_EQ(bodyMaterials(viewer->reflectionRoot->gameObject()), carPaint);
    for (const Material* m : carPaint) EXPECT_TRUE(m->IsKeywordEnabled(GarageCarPreview::kShowroomSkyKeyword));
    {
        const GarageCarPreview::PreviewConfig* shownConfig = viewer->currentPreviewConfig();
        ASSERT_TRUE(shownConfig && shownConfig->carStats && shownConfig->skin);
        GameObject& holder = GameObject::Create("Looks as built", nullptr, false);
        ASSERT_NE(
            viewer->looks.buildModel(*shownConfig->carStats->GetCarData(), *shownConfig->skin, holder.transform()),
            nullptr);
        const std::set<const Material*> looks = bodyMaterials(holder);
        ASSERT_FALSE(looks.empty());
        for (const Material* m : looks) EXPECT_FALSE(m->IsKeywordEnabled(GarageCarPreview::kShowroomSkyKeyword));
        GameObject::DestroyImmediate(holder);
    }

    // A drag to the left turns the orbit angle up; the release leaves inertia that decays.
    const float before = camera->rotateDegrees();
    journey.Swipe({900.0f, 400.0f}, {500.0f, 400.0f}, 0.2);
    EXPECT_GT(camera->rotateDegrees(), before + 20.0f);
    journey.Seconds(0.5);
    journey.Shot("garage-after-drag");

    // The car list has one button per car of the player.
    GameObject* strip = GameObject::Find("CarSelector");
    ASSERT_NE(strip, nullptr);
    CarSelector* selector = strip->GetComponent<CarSelector>();
    EXPECT_EQ(selector->buttons().size(), PlayerStats::instance().carsStats.size());

    // The depth of field, exposure and vignette are applied as the picture draws: switched off, the corners come
    // out lighter; switched on again (its textures and material made anew), they darken again.
    ASSERT_TRUE(camera->enablePostpro) << "the default quality has the garage's post-processing";
    const float finished = CornerBrightness(journey, "post");
    camera->enablePostpro = false;
    camera->UpdateResources();
    const float plain = CornerBrightness(journey, "plain");
    camera->enablePostpro = true;
    camera->UpdateResources();
    EXPECT_LT(finished, plain * kVignetteAtMost);
    EXPECT_LT(CornerBrightness(journey, "post-again"), plain * kVignetteAtMost);

    // A new screen shape frames the car again: a narrower one stands the camera further back.
    journey.Resize({1024, 768});
    journey.Seconds(0.3);
    journey.Shot("garage-4x3");
    const float narrow = camera->rotateDistance();
    EXPECT_FLOAT_EQ(narrow, viewer->FrameDistance());
    journey.Resize({1600, 720});
    journey.Seconds(0.3);
    journey.Shot("garage-20x9");
    EXPECT_FLOAT_EQ(camera->rotateDistance(), viewer->FrameDistance());
    EXPECT_LT(camera->rotateDistance(), narrow);
}

TEST(Showroom, WonPrizesAreShownCardByCardThenSummedUpOnce) {
    Journey journey("showroom-prizes");
    OpenGarage(journey);
    PlayerStats& player = PlayerStats::instance();
    player.pendingPrizes.push_back(PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, 1500}));
    player.pendingPrizes.push_back(PrizeValue::CreateChestPrize("ChestCommon", ""));
    player.pendingPrizes.push_back(PrizeValue::CreateCurrencyPrize({CurrencyType::Hard, 25}));
    journey.game().engine().Scenes().LoadSceneAsync("Garage");
    ASSERT_TRUE(journey.WaitForScene("Garage", 10.0));
    journey.Seconds(1.2);
    GameObject* panelObject = GameObject::Find("PendingPrizesPanel");
    ASSERT_NE(panelObject, nullptr);
    MenuPendingPrizesPanel* panel = panelObject->GetComponent<MenuPendingPrizesPanel>();
    ASSERT_TRUE(panel->IsShowing());
    journey.Shot("prize-soft");
    ASSERT_TRUE(journey.Tap("Backdrop"));
    journey.Seconds(1.5);
    // The chest leaves the saved queue as soon as its card shows.
    EXPECT_EQ(player.pendingPrizes.size(), 2u);
    journey.Shot("prize-chest");
    ASSERT_TRUE(journey.Tap("Backdrop"));
    journey.Seconds(1.2);
    ASSERT_TRUE(journey.Tap("Backdrop"));
    journey.Seconds(1.2);
    journey.Shot("prize-summary");
    ASSERT_TRUE(journey.Tap("PrizeOk"));
    journey.Seconds(0.5);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(player.pendingPrizes.empty());
    GarageCarPreview* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->gameObject().ActiveSelf());
    journey.Shot("prizes-done");
}

TEST(Showroom, AfterTheTutorialTheMenuRevealsTheStarterCarThenTheGarageShowsTheCarList) {
    Journey journey("showroom-menu");
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    ASSERT_TRUE(driver.WinTheTutorial(240.0));

    // The results hand over to the menu; a continue button, where one shows, is tapped as a player would.
    ASSERT_TRUE(journey.WaitFor(
        [&] {
            if (HUDManager* hud = HUDManager::Current()) {
                GameObject* next = hud->continueButton.Get();
                if (next && next->ActiveInHierarchy()) journey.Tap(next->name);
            }
            return MenuShows();
        },
        120.0, "the menu after the tutorial"));

    // The first visit presents what the tutorial gave: the starter car's reveal, then the rest card by card.
    ASSERT_TRUE(journey.WaitFor(PrizesShow, 10.0, "the prize cards"));
    journey.Seconds(2.0);
    ShotAtEveryShape(journey, "prize-first");
    for (int card = 0; card < 12 && PrizesShow(); ++card) {
        // A card takes touches once its reveal is over (the bought car's after its camera show); it must always
        // give them back.
        ASSERT_TRUE(journey.WaitFor(
            [&] { return journey.WhyNotTappable(kPrizeTapArea).empty() || journey.WhyNotTappable("PrizeOk").empty(); },
            10.0, "the card to take a tap"));
        if (journey.WhyNotTappable("PrizeOk").empty()) {
            EXPECT_GE(ClearanceOverTheBanner(journey, kPrizeOk), 0.0f) << "the summary's button stands over the banner";
            journey.Shot(fmt::format("prize-summary-{}", card));
            ASSERT_TRUE(journey.Tap("PrizeOk"));
        } else {
            EXPECT_GE(ClearanceOverTheBanner(journey, kPrizePrompts), 0.0f)
                << "the card's prompt stands over the banner";
            ASSERT_TRUE(journey.Tap(kPrizeTapArea));
        }
        journey.Seconds(2.0);
        if (PrizesShow()) journey.Shot(fmt::format("prize-card-{}", card));
    }
    EXPECT_FALSE(PrizesShow());
    EXPECT_TRUE(PlayerStats::instance().pendingPrizes.empty());
    // Home takes the viewer back and frames it afresh: its own aim, the default view a moment ago, the slow turn
    // running, and the car whole between the home's columns.
    GarageCamera* homeCamera = Viewer()->mainCamera();
    EXPECT_EQ(homeCamera->location, GarageCamera::Location::Garage);
    EXPECT_EQ(homeCamera->lookAtOffsetType, GarageCamera::LookAtOffsetType::Normal);
    EXPECT_FALSE(homeCamera->preventUpdating);
    EXPECT_TRUE(homeCamera->rotateAutoEnabled);
    EXPECT_GE(homeCamera->rotateDegrees(), Viewer()->defaultRotation);
    EXPECT_LE(homeCamera->rotateDegrees(),
              Viewer()->defaultRotation + 2.5f * GarageCamera::kAutoRotateDegreesPerSecond);
    EXPECT_GT(Viewer()->frameDistanceScale, 1.0f);
    EXPECT_NEAR(homeCamera->rotateDistance(), Viewer()->FrameDistance(), 0.01f);
    journey.Seconds(1.0);
    ShotAtEveryShape(journey, "home");

    // Over the banner's strip the showroom's picture, its colour and its blurred copies leave out the rows that
    // nothing shown reads: the floor just above the strip, between home's columns, shows as it does with the whole
    // picture drawn once the banner goes.
    homeCamera->rotateAutoEnabled = false;
    journey.Frames(2);
    const Bitmap cut = NextFrame(journey, "home-over-banner");
    ASSERT_NE(AdBannerManager::instance.Get(), nullptr);
    AdBannerManager::instance->HideBanner();
    ASSERT_TRUE(
        journey.WaitFor([] { return !AdBannerManager::instance->bannerBackgroundIsShown(); }, 5.0, "the banner to go"));
    journey.Frames(2);
    const Bitmap whole = NextFrame(journey, "home-without-banner");
    ASSERT_EQ(cut.width, whole.width);
    const int strip = int(std::ceil(menulook::kBannerStrip / theme::kReference.y * float(cut.height)));
    int differing = 0;
    for (int y = strip + 1; y < strip + 48; ++y) {
        for (int x = cut.width * 2 / 5; x < cut.width * 3 / 5; ++x) differing += cut.At(x, y) != whole.At(x, y);
    }
    EXPECT_EQ(differing, 0) << "pixels just above the banner's strip";
    AdBannerManager::instance->ShowBanner();
    homeCamera->rotateAutoEnabled = true;

    // The depth of field's composite reads the colour point-sampled while the picture shows one texel a pixel, each
    // pixel's centre on a texel's, and filtered otherwise: as a window's opening grows it, or off the texels.
    GameObject* home = GameObject::Find("HomePanel");
    ASSERT_NE(home, nullptr);
    auto* viewer = dynamic_cast<RectTransform*>(home->transform().Find("CarViewer"));
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(homeCamera->GetPictureMaterial(), nullptr) << "the depth of field is on at this level";
    const glm::vec2 placed = viewer->AnchoredPosition();
    struct Sampling {
        const char* what;
        float scale;
        glm::vec2 shift;  ///< Canvas units from where home places the picture.
        FilterMode expected;
    };
    for (const Sampling& c : {Sampling{"at its size", 1.0f, glm::vec2(0.0f), FilterMode::Point},
                              Sampling{"grown", 1.02f, glm::vec2(0.0f), FilterMode::Bilinear},
                              Sampling{"off the texels", 1.0f, glm::vec2(0.3f, 0.0f), FilterMode::Bilinear},
                              Sampling{"back", 1.0f, glm::vec2(0.0f), FilterMode::Point}}) {
        viewer->SetLocalScale({c.scale, c.scale, 1.0f});
        viewer->SetAnchoredPosition(placed + c.shift);
        journey.DrawFrame();
        // As the composite read it, after the blur's pass across read it filtered.
        ASSERT_NE(homeCamera->GetRenderTextureOutput(), nullptr);
        EXPECT_EQ(homeCamera->GetRenderTextureOutput()->Filter(), c.expected) << c.what;
    }

    // The garage panel: the car large in the showroom and the list of cars under it, with their pictures.
    ASSERT_TRUE(journey.Tap("GarageTab"));
    journey.Seconds(1.5);
    MenuManager* menu = MenuManager::instance.Get();
    ASSERT_NE(menu->carSelector.Get(), nullptr);
    EXPECT_TRUE(menu->carSelector->ActiveInHierarchy()) << "the car list shows with the garage panel";
    CarSelector* list = menu->carSelector->GetComponent<CarSelector>();
    ASSERT_FALSE(list->buttons().empty());
    for (const Ref<CarSelectorButton>& button : list->buttons()) {
        ASSERT_NE(button.Get(), nullptr);
        Image* picture = button->carSnapshot.Get();
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->sprite, nullptr) << "each car button shows the car's snapshot";
    }
    ShotAtEveryShape(journey, "garage-panel");

    // Drag spins the car on the panel's picture; the wheel brings the camera closer.
    GarageCamera* camera = Viewer()->mainCamera();
    const float before = camera->rotateDegrees();
    journey.Swipe({700.0f, 450.0f}, {400.0f, 450.0f}, 0.2);
    EXPECT_GT(camera->rotateDegrees(), before + 20.0f);

    // Home again: the list leaves with the garage panel.
    ASSERT_TRUE(journey.Tap("HomeTab"));
    journey.Seconds(1.5);
    EXPECT_FALSE(menu->carSelector->ActiveInHierarchy());
}

TEST(Showroom, TenMenuVisitsLeaveAsMuchAliveAsOne) {
    Journey journey("showroom-visits");
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0));
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    PlayerStats::instance().pendingPrizes.clear();
    VisitMenu(journey);
    VisitMenu(journey);
    // The interface keeps a canvas's meshes for a while after it was last drawn: both counts follow a drawn frame.
    journey.DrawFrame();
    const Census once = TakeCensus();
    for (int visit = 0; visit < 10; ++visit) VisitMenu(journey);
    journey.DrawFrame();
    const Census tenTimes = TakeCensus();
    EXPECT_EQ(tenTimes.objects, once.objects);
    EXPECT_EQ(tenTimes.textures, once.textures);
    EXPECT_EQ(tenTimes.renderTargets, once.renderTargets);
}

}  // namespace
}  // namespace sv
