/*
 * Builds the standings rows and the header for the grid, race and cup screens. Each screen's
 * method sets the header and the screen type, clears the old rows, copies the template once per
 * racer, picks the column headings and activates the panel last. The row methods all write their
 * values through Populate and then show only the parts their screen needs. Cars and race results
 * are matched to cup standings by the ident in the player's config.
 */
#include "racehud/results/LeaderboardResume.h"

#include <algorithm>
#include <stdexcept>

#include "app/audio/AudioManager.h"
#include "app/boot/NavigationManager.h"
#include "app/services/backend/GhostBackend.h"
#include "core/TransformExtension.h"
#include "data/progress/CupConfig.h"
#include "data/progress/CupResult.h"
#include "data/progress/Cups.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/UpperCase.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/GameManager.h"
#include "race/RaceConfig.h"
#include "race/RaceResult.h"
#include "race/RaceTime.h"
#include "race/car/Car.h"
#include "racehud/RacerIdentity.h"
#include "racehud/camera/CarCamera.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"
#include "ui/mask/GraphicMaskAnimator.h"
#include "visuals/CameraPostProcess.h"

namespace sv {

namespace {

constexpr float kSnapshotSeconds = 0.5f;   ///< Audio moves to and from the paused mix in this time.
constexpr float kTrackCountSize = 150.0f;  ///< Per cent of the subtitle's size for "n/total".
constexpr std::size_t kMaxGhosts = 3;      ///< Runs a cup offers as ghosts.

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void EnableResultsBlur(bool enable) {
    CarCamera* rig = CarCamera::GetCarCamera();
    if (CameraPostProcess* post = rig ? rig->postProcess.Get() : nullptr) post->enableBackgroundBlur = enable;
}

// Rows.

std::string LeaderboardPlayerRow::TimeText(bool isCarDamaged, float time) {
    // Damage wins over a time: a damaged car reads "dnf" even with a time above zero. Zero or less
    // means no time yet.
    if (time > 0.0f && !isCarDamaged) return RaceTime(time).ToString();
    return isCarDamaged ? "dnf" : "--:--.---";
}

void LeaderboardPlayerRow::Show(const Ref<Text>& text, bool shown) {
    if (Text* t = text.Get()) t->gameObject().SetActive(shown);
}

void LeaderboardPlayerRow::Show(const Ref<Image>& image, bool shown) {
    // A picture that the racer lacks (no flag, no photo) leaves its place empty.
    if (Image* i = image.Get()) i->gameObject().SetActive(shown && i->sprite);
}

void LeaderboardPlayerRow::Populate(int order, const RacerIdentity& identity, bool isLocalPlayer, bool isCarDamaged,
                                    float time, int previousPoints, int pointsToAdd) {
    if (Image* flag = playerFlag.Get()) flag->SetSprite(identity.flag);
    if (Image* brand = playerCarBrand.Get()) brand->SetSprite(identity.brandLogo);
    // The flag and brand are overwritten even with nothing, and Show then hides them. The photo is
    // replaced only if the racer has one, so otherwise the template's sprite remains.
    if (Image* photo = playerPhoto.Get(); photo && identity.photo) {
        photo->SetSprite(std::const_pointer_cast<Sprite>(identity.photo));
    }
    SetText(textPlayerPosition, std::to_string(order));
    SetText(textPlayerName, identity.name);
    // The brand is decoded to code points before it is upper-cased, because working on single
    // UTF-8 bytes would not handle letters outside ASCII. The model name keeps its own case.
    SetText(textPlayerCar, EncodeUtf8(ToUpper(DecodeUtf8(identity.brandName))) + " " + identity.modelName);
    SetText(textPlayerTime, TimeText(isCarDamaged, time));
    SetText(textPlayerCurrentPoints, std::to_string(previousPoints));
    SetText(textPlayerPointsToAdd, "+" + std::to_string(pointsToAdd));
    // One background shows at a time. Odd orders take backgroundEven and even ones backgroundOdd,
    // so order 3 gives 3 % 2 = 1 and backgroundEven; the local player's row replaces the stripes
    // with its own.
    Show(backgroundEven, !isLocalPlayer && order % 2 != 0);
    Show(backgroundOdd, !isLocalPlayer && order % 2 == 0);
    Show(backgroundPlayer, isLocalPlayer);
    if (isLocalPlayer && materialFontTextDark) {
        for (const Ref<Text>* t :
             {&textPlayerPosition, &textPlayerName, &textPlayerCar, &textPlayerTime, &textPlayerCurrentPoints}) {
            if (Text* text = t->Get()) text->SetMaterial(materialFontTextDark);
        }
    }
    // Added to the delay the template already has, so rows appear in turn: order 3 waits 3 * 0.15
    // = 0.45 seconds longer. Calling Populate again on the same row would add the delay a second
    // time.
    if (GraphicMaskAnimator* a = animator.Get()) a->delay += static_cast<float>(order) * kRevealStepSeconds;
}

void LeaderboardPlayerRow::PopulateIntro(const Car& car) {
    // The player number serves as the order, so it still decides the stripe and the reveal delay
    // although the position text is hidden below.
    Populate(car.GetPlayerNumber(), RacerIdentity::Of(car), car.IsLocalPlayer(), false, 0.0f, 0, 0);
    for (const Ref<Text>* t : {&textPlayerName, &textPlayerCar}) Show(*t, true);
    for (const Ref<Image>* i : {&playerFlag, &playerPhoto, &playerCarBrand}) Show(*i, true);
    for (const Ref<Text>* t :
         {&textPlayerPosition, &textPlayerTime, &textPlayerCurrentPoints, &textPlayerPointsToAdd}) {
        Show(*t, false);
    }
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
        // Grows the current size instead of setting a fixed one, so this may run only once per
        // row.
        rect->SetSizeDelta(rect->SizeDelta() + glm::vec2(0.0f, kIntroExtraHeight));
    }
}

void LeaderboardPlayerRow::PopulateResume(const CupPlayerResult& result) {
    // Without a player config the row is still made, with an empty identity and the look of a
    // rival's row.
    RacerIdentity identity = result.playerConfig ? RacerIdentity::Of(*result.playerConfig) : RacerIdentity{};
    bool local = result.playerConfig && result.playerConfig->playerInfo.isLocalPlayer;
    Populate(result.rank, identity, local, false, 0.0f, result.points, 0);
    for (const Ref<Text>* t : {&textPlayerPosition, &textPlayerName, &textPlayerCar, &textPlayerCurrentPoints}) {
        Show(*t, true);
    }
    for (const Ref<Image>* i : {&playerFlag, &playerCarBrand}) Show(*i, true);
    Show(playerPhoto, false);
    Show(textPlayerTime, false);
    Show(textPlayerPointsToAdd, false);
}

void LeaderboardPlayerRow::PopulateRaceResult(const RacePlayerResult& result, int currentPoints, bool isOneTrackCup) {
    Car* car = result.liveCar.Get();
    // The identity comes from the live car. If the car is gone, the name is blank, while place,
    // time and points still come from the stored result.
    RacerIdentity identity = car ? RacerIdentity::Of(*car) : RacerIdentity{};
    Populate(result.racePosition, identity, result.isLocalPlayer, result.isCarDamaged, result.raceFinishTime,
             currentPoints, result.racePoints);
    // A racer is done once there is a finish time or the car is damaged. Until then the row holds
    // its place with "--:--.---" and hides the name, flag and point total.
    bool out = result.raceFinishTime > 0.0f || result.isCarDamaged;
    Show(textPlayerPosition, true);
    Show(textPlayerTime, true);
    Show(textPlayerName, out);
    Show(playerFlag, out);
    Show(textPlayerCurrentPoints, out && !isOneTrackCup);
    Show(textPlayerPointsToAdd, !isOneTrackCup);
    Show(playerPhoto, false);
    Show(playerCarBrand, false);
    Show(textPlayerCar, false);
}

// The panel.

std::string LeaderboardResume::ToRoman(int number) {
    if (number < 0 || number >= 4000) throw std::out_of_range("insert value between 1 and 3999");
    // Runs from the largest value down and lists the subtractive pairs as entries of their own, so
    // the greedy loop needs no special cases: 1994 takes M, CM, XC and IV and gives "MCMXCIV".
    // Reordering the table would break this.
    static constexpr std::pair<int, const char*> kNumerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (auto [value, text] : kNumerals) {
        while (number >= value) {
            out += text;
            number -= value;
        }
    }
    return out;
}

void LeaderboardResume::Awake() {
    SetHeader(false);
}

// The blur and the paused mix are tied to the panel being enabled; OnDisable undoes both, so code
// that hides the panel need not do so.
void LeaderboardResume::OnEnable() {
    EnableResultsBlur(true);
    if (AudioManager* audio = AudioManager::instance.Get())
        audio->TransitionToSnapshot(audio->pausedMixer, kSnapshotSeconds);
}

void LeaderboardResume::OnDisable() {
    EnableResultsBlur(false);
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->TransitionToSnapshot(audio->defaultMixer, kSnapshotSeconds);
    }
}

std::string LeaderboardResume::SubtitleText(const std::string& subtitle, int trackIndex, int trackCount,
                                            bool isCupResume) {
    if (trackCount <= 1 || isCupResume) return subtitle;
    // The index counts from 0, so index 1 in a cup of 4 tracks shows "2/4".
    std::string count = std::to_string(trackIndex + 1) + "/" + std::to_string(trackCount);
    return subtitle + " " +
           RichText::Create(count).SetSize(kTrackCountSize, RichText::SizeFormat::Percentage).ToString();
}

void LeaderboardResume::SetHeader(bool isCupResume) {
    // The header names the cup being played, in the player's language; a race played on its own has none.
    NavigationManager& navigation = NavigationManager::instance();
    const CupData* cup = navigation.cupConfig() ? navigation.cupConfig()->data() : nullptr;
    if (Text* title = textHeaderCupTitle.Get()) title->SetText(cup ? LocalizationUtil::Get(cup->keyName) : "");
    if (Text* subtitle = textHeaderCupSubtitle.Get()) {
        int tracks = navigation.cupConfig() ? navigation.cupConfig()->raceConfigCount() : 0;
        subtitle->SetText(
            cup ? SubtitleText(LocalizationUtil::Get(cup->subTitleKeyName), navigation.trackIndex, tracks, isCupResume)
                : "");
    }
    // The sprite is not chosen here; an image without one is hidden so that it does not draw as a
    // blank box.
    if (Image* logo = imageCupLogo.Get()) logo->gameObject().SetActive(bool(logo->sprite));
}

void LeaderboardResume::UploadGhost() {
    NavigationManager& navigation = NavigationManager::instance();
    std::size_t records = navigation.raceRecords().size();
    // Too many runs are only logged; the upload is still called.
    if (records > kMaxGhosts) {
        Log::Warning("NavigationManager has {} race records. An error has ocurred", records);
    }
    GhostBackend::UploadCupGhosts();
}

bool LeaderboardResume::IsShowingRaceResults() const {
    // The type keeps its value after the panel is hidden, so it does not tell on its own whether
    // the results are on screen.
    return gameObject().ActiveInHierarchy() && _resumeType == ResumeType::Race;
}

void LeaderboardResume::ClearRows() {
    if (Transform* content = playersContent.Get()) TransformExtension::DestroyChildren(*content);
}

// Returns null without a template or a container, and the callers then leave that row out. The
// copy is activated explicitly, so the template itself can stay inactive.
LeaderboardPlayerRow* LeaderboardResume::NewRow() {
    LeaderboardPlayerRow* original = rowTemplate.Get();
    Transform* content = playersContent.Get();
    if (!original || !content) return nullptr;
    GameObject& copy = GameObject::Instantiate(original->gameObject(), content, false);
    copy.SetActive(true);
    return copy.GetComponent<LeaderboardPlayerRow>();
}

void LeaderboardResume::SetColumns(bool rank, bool name, bool car, bool time, bool points) {
    auto show = [](const Ref<Text>& t, bool on) {
        if (Text* text = t.Get()) text->gameObject().SetActive(on);
    };
    show(textHeaderPlayerRank, rank);
    show(textHeaderPlayerName, name);
    show(textHeaderPlayerCar, car);
    show(textHeaderPlayerTime, time);
    show(textHeaderPlayerPoints, points);
}

void LeaderboardResume::ShowIntro(bool isFirstTrack) {
    SetHeader(false);
    _resumeType = ResumeType::Intro;
    ClearRows();
    GameManager* game = GameManager::Current();
    CupResult* cupResult = NavigationManager::instance().cupResult().get();
    std::vector<Car*> racers;
    if (game) {
        for (const Ref<Car>& ref : game->cars) {
            // References that no longer lead to a car are dropped here, so the sort and the row
            // loop can use plain pointers.
            if (Car* car = ref.Get()) racers.push_back(car);
        }
    }
    // Null when no cup is running, or when the car has no race entry, no player config or no
    // standing under its ident.
    auto cupEntry = [&](const Car& car) -> CupPlayerResult* {
        const RacePlayerInfo* entry = car.racePlayerInfo().get();
        if (!cupResult || !entry || !entry->playerConfig) return nullptr;
        return cupResult->GetCupPlayerResult(entry->playerConfig->playerInfo.ident);
    };
    if (cupResult) {
        // Cars without a standing count as rank 0 and come first: ranks 2, none, 1 become none, 1,
        // 2. The stable sort keeps cars of equal rank in the game's order.
        std::stable_sort(racers.begin(), racers.end(), [&](Car* a, Car* b) {
            CupPlayerResult* ra = cupEntry(*a);
            CupPlayerResult* rb = cupEntry(*b);
            return (ra ? ra->rank : 0) < (rb ? rb->rank : 0);
        });
    }
    for (Car* car : racers) {
        LeaderboardPlayerRow* row = NewRow();
        if (!row) continue;
        CupPlayerResult* standing = cupEntry(*car);
        // The first track shows grid rows without points. On later tracks a car without a standing
        // still gets such a row, so no racer is left out.
        if (isFirstTrack || !standing) {
            row->PopulateIntro(*car);
        } else {
            row->PopulateResume(*standing);
        }
    }
    SetColumns(false, true, true, false, !isFirstTrack);
    gameObject().SetActive(true);
}

void LeaderboardResume::ShowRaceResults(int onlyAnimatePlayerNumber) {
    SetHeader(false);
    _resumeType = ResumeType::Race;
    ClearRows();
    NavigationManager& navigation = NavigationManager::instance();
    CupResult* cupResult = navigation.cupResult().get();
    // A race outside a cup is treated like a one-track cup, which hides both point texts in its
    // rows.
    bool oneTrack = !navigation.cupConfig() || navigation.cupConfig()->IsOneTrackCup();
    if (GameManager* game = GameManager::Current()) {
        for (const RacePlayerResult& result : game->raceResult().playerResults) {
            LeaderboardPlayerRow* row = NewRow();
            if (!row) continue;
            const RacePlayerInfo* entry = result.racePlayerInfo.get();
            CupPlayerResult* standing = cupResult && entry && entry->playerConfig
                                            ? cupResult->GetCupPlayerResult(entry->playerConfig->playerInfo.ident)
                                            : nullptr;
            row->PopulateRaceResult(result, standing ? standing->points : 0, oneTrack);
            GraphicMaskAnimator* a = row->animator.Get();
            // With 0 or less, every row keeps its staggered reveal. With a player number, that
            // racer's row starts without delay and the others have their animators stopped and
            // disabled, so rebuilding the list for one more finisher does not replay them all.
            if (!a || onlyAnimatePlayerNumber <= 0) continue;
            // The race entry's number is preferred, then the live car's. The fallback 0 matches no
            // one, since the wanted number is above 0 here.
            int number = entry ? entry->numPlayer : (result.liveCar ? result.liveCar->GetPlayerNumber() : 0);
            if (number == onlyAnimatePlayerNumber) {
                a->delay = 0.0f;
            } else {
                a->StopAnimator();
                a->SetEnabled(false);
            }
        }
    }
    SetColumns(true, true, false, true, false);
    gameObject().SetActive(true);
}

void LeaderboardResume::ShowCupResults() {
    SetHeader(true);
    _resumeType = ResumeType::Cup;
    ClearRows();
    CupResult* cupResult = NavigationManager::instance().cupResult().get();
    GameManager* game = GameManager::Current();
    std::vector<CupPlayerResult*> standings;
    if (cupResult && game) {
        // Only racers of the race just run who also have a cup standing get a row.
        for (const RacePlayerResult& result : game->raceResult().playerResults) {
            const RacePlayerInfo* entry = result.racePlayerInfo.get();
            if (!entry || !entry->playerConfig) continue;
            if (CupPlayerResult* s = cupResult->GetCupPlayerResult(entry->playerConfig->playerInfo.ident)) {
                standings.push_back(s);
            }
        }
        // The race results arrive in their own order, so the rows are put in order of cup rank.
        // Racers of equal rank keep the order of the race results.
        std::stable_sort(standings.begin(), standings.end(),
                         [](const CupPlayerResult* a, const CupPlayerResult* b) { return a->rank < b->rank; });
    }
    for (CupPlayerResult* standing : standings) {
        if (LeaderboardPlayerRow* row = NewRow()) row->PopulateResume(*standing);
    }
    // Called each time this screen is built, even if no row could be made.
    UploadGhost();
    SetColumns(true, true, true, false, true);
    // Activated last, so that the rows and headings are already filled when the panel appears.
    gameObject().SetActive(true);
}

}  // namespace sv
