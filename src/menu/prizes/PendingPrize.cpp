/*
 * Shows a single prize as a card: fills the face that fits its kind, animates it in and, on a tap,
 * plays it out and tells the host it has ended. PopulateAndAnimate calls Populate and then picks
 * the reveal; OnButtonPressed picks the exit, and EndPrize calls the host back once. Car prizes
 * borrow the garage viewer, which RestoreViewer must hand back before another card takes it. Touch
 * blocks are counted in _touchesHeld, so that OnDestroy can return those still held when an
 * animation is cut short.
 */
#include "menu/prizes/PendingPrize.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/CameraExtension.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"
#include "shop/ChestCarConverter.h"
#include "shop/ShopPictures.h"
#include "shop/progression/CupInfo.h"
#include "shop/progression/LeagueInfo.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/LocalizationUtil.h"
#include "ui/TouchSwallower.h"
#include "ui/effects/UIEffects.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

namespace {

// The layer taken out of the garage camera's view while an unlocked car shows; RestoreViewer puts
// it back.
constexpr int kDefaultLayer = 0;
constexpr const char* kCupsChestPicture = "ChestCups";
// The flash begins at this colour, nine tenths opaque, and fades to clear.
constexpr glm::vec4 kFlashColor{1.0f, 1.0f, 1.0f, 0.9f};

glm::vec4 RarityColor(RarityType rarity) {
    switch (rarity) {
        case RarityType::Common: return {0.66f, 0.72f, 0.8f, 1.0f};
        case RarityType::Rare: return {0.2f, 0.58f, 1.0f, 1.0f};
        case RarityType::Epic: return {0.72f, 0.33f, 1.0f, 1.0f};
        case RarityType::Legendary: return {1.0f, 0.58f, 0.1f, 1.0f};
    }
    // Reached only by a value outside the four rarities, which gets plain white.
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

// These numbers match the blueprint cases in GetEffectsLine, for example 4 for rare in both, so a
// change here belongs there too.
int LinesForRarity(RarityType rarity) {
    switch (rarity) {
        case RarityType::Common: return 3;
        case RarityType::Rare: return 4;
        case RarityType::Epic: return 5;
        case RarityType::Legendary: return 7;
    }
    return 0;
}

void ShowObject(Component* c, bool show) {
    if (c) c->gameObject().SetActive(show);
}

void SetLabel(Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

/// Centres an icon and a label's centred text as one line, the icon first, whatever the text's width.
void LeadWithIcon(Image& icon, Label* label) {
    Text* text = label ? label->textMesh.Get() : nullptr;
    RectTransform* line = label ? label->rectTransform.Get() : nullptr;
    auto* rect = dynamic_cast<RectTransform*>(&icon.transform());
    if (!text || !line || !rect) return;
    // With an icon 40 wide, a gap of 10 and text 150 wide, the lead is 50 and the line starts at
    // -100. The icon's centre goes to -80 and the label's to 25, so the pair spans -100 to 100. A
    // hidden icon gives no lead, and the label stays centred.
    const float lead = icon.gameObject().ActiveSelf() ? rect->Size().x + PendingPrize::kBrandIconGap : 0.0f;
    const float start = -(lead + text->PreferredSize().x) * 0.5f;
    rect->SetAnchoredPosition({start + rect->Size().x * 0.5f, rect->AnchoredPosition().y});
    line->SetAnchoredPosition({lead * 0.5f, line->AnchoredPosition().y});
}

// Fades from the group's present alpha in real time. A missing group gives an empty tween, so
// callers need no check of their own.
Tween FadeGroup(const Object& owner, CanvasGroup* group, float to, float seconds) {
    if (!group) return Tween();
    Ref<CanvasGroup> target = *group;
    return Tween::Value(owner, group->alpha, to, seconds,
                        [target](float a) {
                            if (CanvasGroup* g = target.Get()) g->alpha = a;
                        })
        .SetRealTime();
}

}  // namespace

// Kinds without a case of their own, such as cars, chests and points, give 0.
int PendingPrize::GetEffectsLine(const PrizeValue& prize) {
    switch (prize.type) {
        case PrizeType::SoftCurrency: return 2;
        case PrizeType::HardCurrency: return 3;
        case PrizeType::CommonBlueprints: return 3;
        case PrizeType::RareBlueprints: return 4;
        case PrizeType::EpicBlueprints: return 5;
        case PrizeType::LegendaryBlueprints: return 7;
        case PrizeType::Skin: return LinesForRarity(prize.skin.rarityType);
        case PrizeType::CarWheel: return LinesForRarity(prize.carWheel.rarityType);
        default: return 0;
    }
}

void PendingPrize::BlockTouches() {
    // Held in this card's name: a card that goes away in the middle of its animation still gives touches back.
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) {
        blocker->DisableTouches(*this);
        // Counted only when a blocker was found, so a block that was not taken is not given back
        // later.
        ++_touchesHeld;
    }
}

void PendingPrize::ReleaseTouches() {
    if (_touchesHeld <= 0) return;
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->EnableTouches(*this);
    // The count falls even when the blocker is gone, which lets the loop in OnDestroy come to an
    // end.
    --_touchesHeld;
}

void PendingPrize::Populate(const PrizeValue& prize, ButtonCallback show, ButtonCallback hide, ButtonCallback ended) {
    _prizeValue = prize;
    _showTapLabels = std::move(show);
    _hideTapLabels = std::move(hide);
    _didEndPrize = std::move(ended);
    // A card takes taps only if the host gave all three callbacks; with one missing it is for
    // display and its button is not interactable.
    _pressable = _showTapLabels && _hideTapLabels && _didEndPrize;
    if (ButtonCommon* button = buttonCommon.Get()) button->SetInteractable(_pressable);
    ShowGroups(prize);
    // League points without a league panel fall through to FillCard and use the plain face. The
    // car kinds get nothing here: PopulateAndAnimate fills them through PopulateCar.
    if (prize.type == PrizeType::Chest) {
        FillChest(prize);
    } else if (prize.type == PrizeType::LeaguePoints && leagueInfo) {
        leagueInfo->Populate(prize.leaguePoints.currentPoints, prize.leaguePoints.targetPoints);
    } else if (prize.type == PrizeType::CupPoints) {
        FillCups(prize.cupPoints.currentPoints);
    } else if (!UsesGarage3D()) {
        FillCard(prize);
    }
    if (UsesCardFace(prize.type)) StartShine();
}

void PendingPrize::ShowGroups(const PrizeValue& prize) {
    // The glow and reflex parts start hidden, and the containers below are each set on or off, so
    // filling the card again for another kind leaves no former face showing.
    ShowObject(cardBack.Get(), false);
    ShowObject(cardGlowTransition.Get(), false);
    ShowObject(backBallGlow.Get(), false);
    ShowObject(reflexMask.Get(), false);
    // Without a league panel the league points show on the plain face, with the new total.
    const bool league = prize.type == PrizeType::LeaguePoints;
    ShowObject(cardContainer.Get(), UsesCardFace(prize.type) || (league && !leagueInfo));
    ShowObject(leaguePointsContainer.Get(), league && leagueInfo);
    ShowObject(chestContainer.Get(), prize.type == PrizeType::Chest);
    ShowObject(cupPointsContainer.Get(), prize.type == PrizeType::CupPoints);
    ShowObject(carContainer.Get(), UsesGarage3D(prize.type));
}

void PendingPrize::FillChest(const PrizeValue& prize) {
    RectTransform* holder = chest.Get();
    if (!holder) return;
    // The old picture must be gone before the new one is placed in the same holder. The loop walks
    // a copy, as destroying a child may change the list.
    for (Transform* child : std::vector<Transform*>(holder->Children()))
        GameObject::DestroyImmediate(child->gameObject());
    GameObject* picture = ShopPictures::Place(prize.chest.ident, *holder);
    if (!picture) return;
    // Only a chest tied to a car is converted; an empty carIdent keeps the picture as placed.
    if (ChestCarConverter* converter = picture->GetComponent<ChestCarConverter>();
        converter && !prize.chest.carIdent.empty()) {
        converter->ConvertToCarChest(prize.chest.carIdent);
    }
}

void PendingPrize::FillCups(int points) {
    // The picture is placed once; a later call finds the holder filled and only refreshes the
    // counter.
    if (RectTransform* holder = cupsChest.Get(); holder && holder->Children().empty()) {
        ShopPictures::Place(kCupsChestPicture, *holder);
    }
    const int total = PlayerStats::instance().GetCupsNeededForChest();
    // With 7 points of 10 this reads 7/10, the second part at 60 per cent size.
    SetLabel(cupsLabel.Get(), fmt::format("{}<size=60%>/{}</size>", points, total));
    if (CupsBar* bar = cupsBar.Get()) {
        // The limits go in before the value, so the value is set against the new range.
        bar->SetMinValue(0.0f);
        bar->SetMaxValue(static_cast<float>(total));
        bar->SetValue(static_cast<float>(points));
    }
    const bool full = points >= total;
    // A full chest says it can be opened in place of its counter.
    if (Graphic* icon = cupsIcon.Get()) icon->gameObject().SetActive(!full);
    ShowObject(cupsLabel.Get(), !full);
    ShowObject(cupsBar.Get(), !full);
    ShowObject(cupsOpenLabel.Get(), full);
}

void PendingPrize::FillCard(const PrizeValue& prize) {
    const InventoryData* inventory = InventoryData::instance();
    // The texts start empty and are written to the labels whatever the kind, so a skin, which has
    // no amount, also clears one left from before.
    std::string title;
    std::string amount;
    std::string caption;
    // The default glow, kept by the kinds that set none below, such as soft currency.
    glm::vec4 glow{0.1f, 0.75f, 0.64f, 1.0f};
    auto carName = [inventory](const std::string& ident) {
        // Without an inventory or a matching car the caption is simply empty.
        const CarData* car = inventory ? inventory->GetCarByIdent(ident) : nullptr;
        return car ? car->GetFullModelName() : std::string();
    };
    switch (prize.type) {
        case PrizeType::SoftCurrency:
            title = LocalizationUtil::Get("PrizeSoft");
            amount = fmt::format("{}", prize.currencyValue.quantity);
            break;
        case PrizeType::HardCurrency:
            title = LocalizationUtil::Get("PrizeHard");
            amount = fmt::format("{}", prize.currencyValue.quantity);
            glow = {1.0f, 0.77f, 0.0f, 1.0f};
            break;
        case PrizeType::CommonBlueprints:
        case PrizeType::RareBlueprints:
        case PrizeType::EpicBlueprints:
        case PrizeType::LegendaryBlueprints:
            title = LocalizationUtil::Get("PrizeBlueprints");
            // The compensation counts as part of the amount: 8 blueprints and 2 in compensation
            // show as x10.
            amount = fmt::format("x{}", prize.blueprint.quantity + prize.blueprint.quantityCompensation);
            caption = carName(prize.blueprint.carIdent);
            glow = RarityColor(PrizeValue::Blueprint::GetRarityFromPrizeValueType(prize.type));
            break;
        case PrizeType::Skin:
            title = LocalizationUtil::Get("PrizeSkin");
            caption = carName(prize.skin.carIdent);
            glow = RarityColor(prize.skin.rarityType);
            break;
        case PrizeType::CarWheel:
            title = LocalizationUtil::Get("PrizeWheels");
            caption = carName(prize.carWheel.carIdent);
            glow = RarityColor(prize.carWheel.rarityType);
            break;
        case PrizeType::Chest: title = LocalizationUtil::Get("PrizeChest"); break;
        case PrizeType::CupPoints: {
            const int total = PlayerStats::instance().GetCupsNeededForChest();
            title = LocalizationUtil::Get("PrizeCups");
            amount = fmt::format("{}<size=60%>/{}</size>", prize.cupPoints.targetPoints, total);
            if (prize.cupPoints.targetPoints >= total) caption = LocalizationUtil::Get("PrizeChestReady");
            break;
        }
        case PrizeType::LeaguePoints:
            title = LocalizationUtil::Get("PrizeLeaguePoints");
            amount = fmt::format("{}", prize.leaguePoints.targetPoints);
            break;
        default: break;
    }
    SetLabel(cardTitle.Get(), title);
    SetLabel(cardAmount.Get(), amount);
    SetLabel(cardCaption.Get(), caption);
    if (Image* g = cardGlow.Get()) g->SetColor(glow);
    // The icon comes from a hook; when none is set, the image keeps what it had.
    if (Image* icon = cardIcon.Get(); icon && iconForPrize) iconForPrize(*icon, prize);
}

void PendingPrize::PopulateAndAnimate(const PrizeValue& prize, ButtonCallback showTapLabels,
                                      ButtonCallback hideTapLabels, ButtonCallback didEndPrize) {
    Populate(prize, std::move(showTapLabels), std::move(hideTapLabels), std::move(didEndPrize));
    const int kind = static_cast<int>(prize.type);
    // The car kinds leave before the prompts are offered below: they show them later, after a
    // delay for an unlock and at the end of the show for a purchase.
    if (prize.type == PrizeType::UnlockCar) {
        PopulateUnlockCar(prize.carIdent);
        return;
    }
    if (prize.type == PrizeType::Car) {
        PopulatePurchaseCar(prize.carIdent);
        return;
    }
    // A kind outside the known range stays as Populate left it, with no reveal and no prompts.
    if (kind < 0 || kind > static_cast<int>(PrizeType::LeaguePoints)) return;
    // The prompts are offered at once for what a tap collects; cups and league points never show them.
    if (prize.type != PrizeType::CupPoints && prize.type != PrizeType::LeaguePoints && _showTapLabels) {
        _showTapLabels();
    }
    if (UsesCardFace(prize.type)) {
        RevealCard();
        return;
    }
    if (prize.type == PrizeType::Chest) {
        RevealChest(chestGlow.Get(), chestBallGlow.Get(), chestEffects.Get(), GroupOf(chest.Get()), true);
        return;
    }
    if (prize.type == PrizeType::CupPoints) {
        RevealCups();
        return;
    }
    // The league points: the league panel runs its own bar; without one the face turns in.
    if (leagueInfo) return;
    RectTransform* face = cardContainer.Get();
    if (!face) return;
    // Taken only after the face was found, so the early return leaves no block behind. The
    // sequence's callback gives it back, or OnDestroy if the card goes first.
    BlockTouches();
    Ref<RectTransform> faceRef = *face;
    // The face starts with no width and opens sideways to full size, going slightly past it
    // through the OutBack ease.
    face->SetLocalScale({0.0f, 1.0f, 1.0f});
    Sequence reveal = Sequence::Create(*this);
    reveal.Append(Tween::Scale(faceRef, glm::vec3(1.0f), kFlipSeconds).SetEase(Ease::OutBack));
    reveal.AppendCallback([this] { ReleaseTouches(); });
    reveal.SetRealTime();
    // Kept so that OnDestroy can kill it; its callback uses this card.
    _reveal = reveal;
}

void PendingPrize::EndPrize() {
    if (_ended) return;
    // Set before the callback runs, because the host may clear this card and build the next one
    // inside it. A second call must not move the queue on twice.
    _ended = true;
    if (_didEndPrize) _didEndPrize();
}

void PendingPrize::OnButtonPressed() {
    if (_ended || !_pressable) return;
    if (_hideTapLabels) _hideTapLabels();
    if (UsesCardFace(_prizeValue.type)) {
        ExitCard();
        return;
    }
    if (_prizeValue.type == PrizeType::Chest) {
        // The chest's contents were granted and queued when it was opened: they are the host's next cards.
        RectTransform* picture = chest.Get();
        OpenChest(picture, chestGlow.Get(), {GroupOf(picture)}, [this] { EndPrize(); });
        return;
    }
    if (_prizeValue.type == PrizeType::CupPoints) {
        PlayerStats& player = PlayerStats::instance();
        // The player's present count decides, not the points stored in the prize: with 10 needed,
        // 7 ends the card and 10 opens the chest.
        if (player.numCups != player.GetCupsNeededForChest()) {
            EndPrize();
            return;
        }
        OpenCupsChest();
        return;
    }
    // Car kinds and league points have no exit animation and end at once.
    EndPrize();
}

// ---- The car kinds ------------------------------------------------------------------------------------------------

void PendingPrize::PopulateCar(const std::string& carIdent, float yOffset) {
    if (ButtonCommon* button = buttonCommon.Get()) {
        button->SetEnableHighlighter(false);
        button->SetEnableScaler(false);
    }
    CarStats* stats = PlayerStats::instance().GetCarStatsByIdent(carIdent);
    const CarData* car = stats ? stats->GetCarData() : nullptr;
    // Both info groups start clear, so that the caller can pick one and fade it in when its show
    // is ready.
    if (CanvasGroup* g = unlockedCarInfoCanvasGroup.Get()) g->alpha = 0.0f;
    if (CanvasGroup* g = purchasedCarInfoCanvasGroup.Get()) g->alpha = 0.0f;
    if (car) {
        const std::string brand = car->brand ? car->brand->brandName : "";
        SetLabel(carClassLabel.Get(), car->carClass ? car->carClass->className : "");
        SetLabel(carBrandLabel.Get(), brand);
        SetLabel(carModelLabel.Get(), car->modelName);
        SetLabel(purchaseCarBrandLabel.Get(), brand);
        SetLabel(purchaseCarModelLabel.Get(), car->modelName);
        if (Image* icon = purchaseCarBrandIcon.Get()) {
            std::shared_ptr<Sprite> logo = car->brand && logoPicture ? logoPicture(car->brand->logo) : nullptr;
            icon->SetSprite(logo);
            // Switched before LeadWithIcon, which reads the active state to decide whether to
            // leave room for the icon.
            icon->gameObject().SetActive(logo != nullptr);
            LeadWithIcon(*icon, purchaseCarBrandLabel.Get());
        }
    }
    GarageCarPreview* preview = carPreview.Get();
    // A car the player has no stats for gets no 3D view, and the viewer is not borrowed.
    if (!preview || !stats || !car) return;
    const CarSkin* skin = car->GetSkinBySkinIdent(car->GetDefaultSkinIdent(), true);
    const CarWheelData* wheels = skin ? car->GetWheelDataByWheelIdent(skin->defaultWheelsIdent, skin, true) : nullptr;
    // The viewer's state is recorded before it is switched on, and only on the first borrowing.
    // Recording it again would store the card's own change as the state to return to.
    if (!_borrowedViewer) {
        wasGarageActive = preview->gameObject().ActiveSelf();
        _borrowedViewer = true;
    }
    preview->gameObject().SetActive(true);
    if (GarageCamera* camera = preview->mainCamera()) {
        camera->lookAtOffsetType = GarageCamera::LookAtOffsetType::Normal;
        camera->offsetXType = GarageCamera::OffsetXType::None;
        camera->location = GarageCamera::Location::PendingPrize;
        // Starts from the viewer's default angle and height, wherever an earlier use left the
        // camera.
        camera->SetCameraRotation(preview->defaultRotation);
        camera->SetCameraHeight(preview->defaultHeight);
    }
    preview->Preview(stats, skin, wheels, true);
    CoverHostPanel(yOffset);
    if (RawImage* image = raw3D.Get()) {
        image->SetColor(glm::vec4(1.0f));
        image->uvRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    }
}

RectTransform* PendingPrize::HostPanel() const {
    // The card's parent is the host's prize area; the area's parent is the whole panel.
    Transform* area = transform().Parent();
    return area ? dynamic_cast<RectTransform*>(area->Parent()) : nullptr;
}

void PendingPrize::CoverHostPanel(float yOffset) {
    auto* card = dynamic_cast<RectTransform*>(&transform());
    RectTransform* host = HostPanel();
    Transform* area = transform().Parent();
    if (!card || !host || !area) return;
    // The car fills the whole panel rather than the inset area the flat cards use.
    const std::array<glm::vec3, 4> corners = host->WorldCorners();
    // Corners 0 and 2 are opposite, so their average is the middle: (0, 0) and (1000, 2000) give
    // (500, 1000). The offset is added in world units.
    glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    centre.y += yOffset;
    // With the anchors together at the centre, the size delta is the full size, and the centred
    // pivot makes the position that of the card's middle.
    card->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    card->SetPivot({0.5f, 0.5f});
    card->SetSizeDelta(host->Size());
    card->SetLocalPositionAnchored(area->InverseTransformPoint(centre));
}

void PendingPrize::PopulateUnlockCar(const std::string& carIdent) {
    float hostHeight = 0.0f;
    if (RectTransform* host = HostPanel()) {
        const std::array<glm::vec3, 4> corners = host->WorldCorners();
        // Measured between world corners, because CoverHostPanel adds the offset to a world
        // position. Without a host the height stays 0, and that method does nothing either.
        hostHeight = corners[2].y - corners[0].y;
    }
    PopulateCar(carIdent, kUnlockYOffsetShare * hostHeight);
    ShowObject(unlockedCarInfoCanvasGroup.Get(), true);
    ShowObject(purchasedCarInfoCanvasGroup.Get(), false);
    GarageCarPreview* preview = carPreview.Get();
    if (preview) {
        if (GarageCamera* camera = preview->mainCamera()) {
            // This and the post-processing switch change the borrowed viewer itself; RestoreViewer
            // undoes both.
            if (Camera* c = camera->cameraColor()) CameraExtension::LayerCullingHide(c->cullingMask, kDefaultLayer);
            camera->enablePostpro = false;
            Ref<GarageCamera> cam = *camera;
            const float base = preview->defaultRotation;
            // Turns the car from before its default angle to a little past it, slowing towards the
            // end. The tween is kept so that it stops when the viewer is handed back.
            _swing = Tween::Value(*this, base - kUnlockSwingBefore, base + kUnlockSwingAfter, kUnlockSwingSeconds,
                                  [cam](float degrees) {
                                      if (GarageCamera* g = cam.Get()) g->SetCameraRotation(degrees);
                                  })
                         .SetEase(Ease::OutExpo);
        }
    }
    // Touches stay free: a tap may end the card at any time.
    Invoke(
        [this] {
            if (_showTapLabels) _showTapLabels();
            FadeGroup(*this, unlockedCarInfoCanvasGroup.Get(), 1.0f, kInfoFadeSeconds);
        },
        kUnlockPromptDelay);
}

void PendingPrize::PopulatePurchaseCar(const std::string& carIdent) {
    PopulateCar(carIdent, 0.0f);
    ShowObject(unlockedCarInfoCanvasGroup.Get(), false);
    ShowObject(purchasedCarInfoCanvasGroup.Get(), true);
    GarageCarPreview* preview = carPreview.Get();
    GarageCamera* camera = preview ? preview->mainCamera() : nullptr;
    // Held off for the length of the purchase show; both the end of the show and RestoreViewer
    // lift it.
    if (camera) camera->preventUpdating = true;
    std::function<void()> release = HoldTouches();
    Ref<PendingPrize> self = *this;
    // May be called by the viewer after the card is gone, so it holds a Ref and releases the
    // touches before looking at the card. The running flag keeps the rest to one pass, whether the
    // animation or LateUpdate ends the show.
    auto end = [self, release] {
        release();
        PendingPrize* card = self.Get();
        if (!card || !card->_purchaseShowRunning) return;
        card->_purchaseShowRunning = false;
        if (GarageCarPreview* p = card->carPreview.Get()) {
            if (GarageCamera* c = p->mainCamera()) c->preventUpdating = false;
        }
        if (card->_showTapLabels) card->_showTapLabels();
        FadeGroup(*card, card->purchasedCarInfoCanvasGroup.Get(), 1.0f, kInfoFadeSeconds);
    };
    // Both are set before the animation starts: without the flag, the end function would skip the
    // prompts and details.
    _purchaseShowRunning = true;
    _endPurchaseShow = end;
    // With no viewer there is nothing to wait for, so the show ends at once and the prompts and
    // details come in.
    if (!preview) {
        end();
        return;
    }
    preview->PerformPurchaseCarAnimation(
        [self](float seconds) {
            if (PendingPrize* card = self.Get()) card->Flash(seconds);
        },
        end);
}

void PendingPrize::Flash(float seconds) {
    RectTransform* area = flashContainer.Get();
    if (!area) return;
    GameObject& flash = GameObject::CreateWith<RectTransform>("Flash", area);
    static_cast<RectTransform&>(flash.transform()).Stretch();
    Image& image = flash.AddComponent<Image>();
    image.color = kFlashColor;
    // The flash covers the whole area, so it must not catch the taps meant for what lies beneath.
    image.raycastTarget = false;
    Ref<Image> target = image;
    Ref<GameObject> object = flash;
    // The flash object removes itself when clear; the Ref covers one already destroyed with its
    // container.
    Tween::Alpha(target, 0.0f, seconds).SetRealTime().OnComplete([object] {
        if (GameObject* o = object.Get()) GameObject::Destroy(*o);
    });
}

// ---- Viewer hand-over ---------------------------------------------------------------------------------------------

void PendingPrize::OnEnable() {
    // Cards built before the garage scene loaded find its viewer now.
    if (!carPreview.Get()) {
        if (GarageCarPreview* main = GarageCarPreview::Main()) carPreview = *main;
    }
    // Skipped while borrowed, since the viewer is then active because of this card.
    if (GarageCarPreview* preview = carPreview.Get(); preview && !_borrowedViewer) {
        wasGarageActive = preview->gameObject().ActiveSelf();
    }
}

void PendingPrize::LateUpdate() {
    if (!UsesGarage3D()) return;
    GarageCarPreview* preview = carPreview.Get();
    // A viewer that goes in the middle of its show never calls back: the card ends the show itself, so that its
    // touches come back.
    if (_purchaseShowRunning && !preview && _endPurchaseShow) _endPurchaseShow();
    RawImage* image = raw3D.Get();
    if (!image || !preview) return;
    // Repeated each frame while the card uses the viewer, so the image keeps showing its present
    // output.
    preview->ShowTextureOutput(*image);
}

void PendingPrize::RestoreViewer() {
    if (!_borrowedViewer) return;
    // Cleared first, so that of the calls from the host, OnDisable and OnDestroy only the first
    // acts. A late one could otherwise switch off a viewer that the next card has already
    // borrowed.
    _borrowedViewer = false;
    // Stopped before the viewer goes back, or the swing would keep turning a camera that others
    // now use.
    _swing.Kill();
    GarageCarPreview* preview = carPreview.Get();
    if (!preview) return;
    preview->gameObject().SetActive(wasGarageActive);
    if (GarageCamera* camera = preview->mainCamera()) {
        // Taken from the quality setting, not from a remembered value, so a change made meanwhile
        // is respected.
        camera->enablePostpro = GameQualitySettings::IsGaragePostProEnabled();
        if (Camera* c = camera->cameraColor()) CameraExtension::LayerCullingShow(c->cullingMask, kDefaultLayer);
        camera->preventUpdating = false;
    }
}

void PendingPrize::OnDisable() {
    RestoreViewer();
    _reflexSequence.Kill();
    _reflexSequence = Tween();
}

void PendingPrize::OnDestroy() {
    RestoreViewer();
    // The tweens are stopped before the touch blocks are returned, so none of their callbacks runs
    // on a destroyed card.
    _reveal.Kill();
    _swing.Kill();
    _reflexSequence.Kill();
    // Whatever was still running gives its touch blocks back.
    while (_touchesHeld > 0) ReleaseTouches();
}

}  // namespace sv
