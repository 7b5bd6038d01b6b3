#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace sv {

class Component;

/// How the desktop ads service answers a load: with an ad after its load time, with "no ad" after its load time,
/// or never (the load stays pending for ever), so that callers' caps, error paths and time limits can all be seen.
enum class AdFill { Normal = 0, NoFill = 1, NoAnswer = 2 };

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

/// Where a banner view sits on the screen.
enum class AdAnchor { Bottom = 0, Top = 1 };

/// What the game's ad clients subscribe to; each may be empty. The service raises them on the main thread.
struct AdCallbacks {
    std::function<void()> loaded;
    std::function<void()> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;   ///< A video began to play.
    std::function<void()> rewarded;  ///< A video played to its end.
    std::function<void()> closed;
    std::function<void()> leavingApplication;  ///< The player clicked through.
};

/// One ad slot of the service (banner view, interstitial or rewarded video), shared by the ad object that the
/// client holds and by the service's list of pending loads.
struct AdUnit {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    glm::ivec2 sizeUnits{0, 0};  ///< Banners: size in banner units.
    AdAnchor anchor = AdAnchor::Bottom;
    AdCallbacks callbacks;
    bool loading = false;
    float loadRemaining = 0.0f;  ///< Seconds of real time until the load answers.
    bool loaded = false;
    bool showing = false;  ///< Interstitials and videos on screen; banners made visible.
    bool destroyed = false;
};

/// What draws the ads: the game registers one (a component that also implements this). A shown interstitial or
/// video stays on screen until the presenter reports its end; a banner is drawn while visible.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void PresentAd(const AdUnit& unit) = 0;
    virtual void PresentBanner(const AdUnit& unit, bool visible) = 0;
};

struct AdServiceSettings {
    AdFill fill = AdFill::Normal;
    float loadSeconds = 1.0f;  ///< Real seconds from a load to its answer.
};

/// The desktop counterpart of a mobile ads service: no network, no real provider. Loads answer after a set time
/// as the fill setting says; shows hand the ad to the game's presenter, which reports what the player does.
/// One service per process, like the platform's; an engine module advances it once a frame.
class AdService {
public:
    static AdService& Instance();
    /// Forgets every ad, the presenter and the settings (a fresh process).
    static void ResetProcessState();

    void Configure(const AdServiceSettings& settings) { _settings = settings; }
    const AdServiceSettings& settings() const { return _settings; }
    /// Reads "ads.fill" ("normal", "none", "silent") and "ads.loadSeconds" from the game's settings.
    void ConfigureFromSettings();

    void SetPresenter(Component* presenter);

    std::shared_ptr<AdUnit> CreateUnit(AdFormat format, std::string unitId);
    void Load(const std::shared_ptr<AdUnit>& unit);
    /// Shows a loaded interstitial or video (it is spent: loaded turns false) or makes a banner visible.
    void Show(const std::shared_ptr<AdUnit>& unit);
    void HideBanner(const std::shared_ptr<AdUnit>& unit);
    void Destroy(const std::shared_ptr<AdUnit>& unit);

    // What the presenter reports of a shown ad, by unit id; unknown or finished ids are ignored.
    void ReportStarted(std::uint64_t unitId);
    void ReportRewarded(std::uint64_t unitId);
    void ReportClicked(std::uint64_t unitId);
    void ReportClosed(std::uint64_t unitId);

    /// Whether the ad is still on screen as far as the service knows (a destroyed one is not).
    bool IsShowing(std::uint64_t unitId) const;

    /// Advances pending loads by `realSeconds`.
    void Advance(float realSeconds);

    /// Ads shown since the process began, by format (for the developer tools and tests).
    int ShownCount(AdFormat format) const { return _shown[static_cast<int>(format)]; }

private:
    std::shared_ptr<AdUnit> Find(std::uint64_t unitId) const;
    AdPresenter* Presenter() const;

    AdServiceSettings _settings;
    std::vector<std::weak_ptr<AdUnit>> _units;
    std::vector<std::shared_ptr<AdUnit>> _onScreen;  ///< Shown interstitials and videos, kept until they close.
    std::uint64_t _nextId = 1;
    ObjectId _presenterId;
    int _shown[3] = {0, 0, 0};
};

/// Advances the process's ad service once a frame by the frame's real time.
class AdServiceModule : public EngineModule {
public:
    void EndOfFrame() override;
};

}  // namespace sv
