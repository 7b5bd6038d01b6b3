#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class GraphicMaskAnimator;
class Image;
class Material;
class Text;
class Transform;

/// The results screens blur the race behind them while they show; nothing happens once the race camera is gone.
void EnableResultsBlur(bool enable);
struct CupPlayerResult;
struct RacePlayerResult;
struct RacerIdentity;

/// One row of the standings: position, flag, photo, brand, name, car, time and points.
class LeaderboardPlayerRow : public Component {
public:
    static constexpr float kRevealStepSeconds = 0.15f;  ///< Added to the reveal delay per row.
    static constexpr float kIntroExtraHeight = 30.0f;   ///< Canvas units a grid row grows by.

    Ref<Image> backgroundEven;
    Ref<Image> backgroundOdd;
    Ref<Image> backgroundPlayer;
    Ref<Image> playerFlag;
    Ref<Image> playerCarBrand;
    Ref<Image> playerPhoto;
    Ref<Text> textPlayerPosition;
    Ref<Text> textPlayerName;
    Ref<Text> textPlayerCar;
    Ref<Text> textPlayerTime;
    Ref<Text> textPlayerCurrentPoints;
    Ref<Text> textPlayerPointsToAdd;
    Ref<GraphicMaskAnimator> animator;
    std::shared_ptr<Material> materialFontTextDark;  ///< The local player's texts on the bright row.

    /// The time column: the race time, "dnf" for a destroyed car, "--:--.---" without a time.
    static std::string TimeText(bool isCarDamaged, float time);

    void Populate(int order, const RacerIdentity& identity, bool isLocalPlayer, bool isCarDamaged, float time,
                  int previousPoints, int pointsToAdd);
    void PopulateIntro(const Car& car);
    void PopulateRaceResult(const RacePlayerResult& result, int currentPoints, bool isOneTrackCup);
    void PopulateResume(const CupPlayerResult& result);

private:
    void Show(const Ref<Text>& text, bool shown);
    void Show(const Ref<Image>& image, bool shown);
};

/// The standings panel: the grid before the race, the race result (refreshed as other cars finish), and the cup
/// result after a cup's last race.
class LeaderboardResume : public Component {
public:
    enum class ResumeType { None = 0, Intro = 1, Race = 2, Cup = 3 };

    Ref<LeaderboardPlayerRow> rowTemplate;
    Ref<Transform> playersContent;
    Ref<Image> imageCupLogo;
    Ref<Text> textHeaderCupTitle;
    Ref<Text> textHeaderCupSubtitle;
    Ref<Text> textHeaderPlayerRank;
    Ref<Text> textHeaderPlayerName;
    Ref<Text> textHeaderPlayerCar;
    Ref<Text> textHeaderPlayerTime;
    Ref<Text> textHeaderPlayerPoints;

    ResumeType resumeType() const { return _resumeType; }
    void ShowIntro(bool isFirstTrack);
    /// With a player number above 0 only that racer's row animates, at once; with -1 every row does in turn.
    void ShowRaceResults(int onlyAnimatePlayerNumber);
    void ShowCupResults();
    bool IsShowingRaceResults() const;
    void SetHeader(bool isCupResume);
    /// Offers the player's recorded runs of the cup to the backend as ghosts and forgets them.
    void UploadGhost();
    /// The subtitle of the header: the cup's subtitle and, in a race of a cup of several tracks, "n/total".
    static std::string SubtitleText(const std::string& subtitle, int trackIndex, int trackCount, bool isCupResume);

    /// Roman numerals of 1 to 3999; "" for 0; outside that range an error.
    static std::string ToRoman(int number);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LeaderboardPlayerRow* NewRow();
    void ClearRows();
    void SetColumns(bool rank, bool name, bool car, bool time, bool points);

    ResumeType _resumeType = ResumeType::None;
};

}  // namespace sv
