#include "content/app/AppLook.h"

#include "app/assets/AssetBundleManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Display.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/SdfStyle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sv::applook {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/roboto/unhinted";
constexpr const char* kTitleFont = "RobotoCondensed-BoldItalic";
constexpr const char* kBackdropPicture = "loading_backdrop";

RectTransform& RectOf(GameObject& go) {
    return static_cast<RectTransform&>(go.transform());
}

}  // namespace

std::shared_ptr<Font> GetFont(std::string_view name) {
    static FontLibrary library({kFontFolder});
    return library.Get(name);
}

std::shared_ptr<BundleAsset> ReadCommonAsset(std::string_view name) {
    std::string common = AssetBundleManager::GetCommonBundleName();
    if (AssetBundleManager* bundles = AssetBundleManager::instance.Get()) {
        return bundles->LoadAsset(common, std::string(name), AssetBundleManager::GROUPCOMMON, false);
    }
    // The first scene is built before its bundle manager exists.
    std::filesystem::path path = AssetBundleManager::AssetBundleGroup::GetBundlePath(common);
    if (!std::filesystem::exists(path)) return nullptr;
    std::shared_ptr<AssetBundle> bundle = AssetBundle::Open(path);
    if (!bundle) return nullptr;
    std::optional<std::string> resolved = bundle->Resolve(name);
    if (!resolved) return nullptr;
    auto asset = std::make_shared<BundleAsset>();
    asset->path = *resolved;
    asset->bytes = bundle->ReadBytes(*resolved).value_or(std::vector<std::uint8_t>{});
    return asset;
}

Transform& CreateCanvas(std::string_view name, int sortingOrder) {
    GameObject& root = GameObject::CreateWith<RectTransform>(name);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    root.AddComponent<CanvasScaler>();
    return root.transform();
}

void BuildBackdrop(Transform& parent) {
    GameObject& backdrop = GameObject::CreateWith<RectTransform>("Backdrop", &parent);
    RectOf(backdrop).Stretch();
    Image& image = backdrop.AddComponent<Image>();
    image.color = kNavy;
    // The boot, loading and menu scenes share one picture for the whole run. Let go when the boot scene went and
    // loaded again for the loading scene, the first copy's storage stayed in the software rasteriser beside the
    // second after its texture was deleted. It is kept at the size the screen shows it: drawn smaller, the full
    // picture samples from its smaller levels and its largest stays unseen in the driver (6 MB of 11 for a
    // 1080-line picture on a 720-line screen).
    static std::shared_ptr<Texture2D> picture;
    if (!picture) {
        picture =
            BundleAssetLoader<Texture2D>::Load(ReadCommonAsset(kBackdropPicture), {Screen::Width(), Screen::Height()});
    }
    if (picture) {
        image.SetSprite(Sprite::Whole(picture));
        image.color = glm::vec4(1.0f);
    }
}

Text& BuildTitle(Transform& parent) {
    GameObject& title = GameObject::CreateWith<RectTransform>("Title", &parent);
    RectTransform& rect = RectOf(title);
    rect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    rect.SetAnchoredPosition({0.0f, 150.0f});
    rect.SetSizeDelta({0.0f, 260.0f});
    Text& text = title.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFont(GetFont(kTitleFont));
    text.SetFontSize(kTitleSize);
    text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text.SetUpperCase(true);
    text.SetCharacterSpacing(4.0f);
    text.SetGradient(glm::vec4(1.0f), glm::vec4(0.75f, 0.95f, 0.92f, 1.0f));
    text.color = kWhite;
    SdfStyle style;
    style.outlineWidth = 0.12f;
    style.outlineColor = glm::vec4(0.03f, 0.07f, 0.16f, 1.0f);
    style.glowColor = kTealGlow;
    style.glowOuter = 0.9f;
    style.glowSoftness = 0.8f;
    text.material = Text::CreateMaterial(style);
    text.SetText("Sorvanta");
    return text;
}

}  // namespace sv::applook
