#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/analytics/AnalyticsParameters.h"

namespace sv {

/// The one sender of analytics events and keeper of the user properties, each mirrored in a stored value whose
/// key begins "AM_". Events whose names begin "ftue_" go out once per installation. On a desktop the events and
/// properties go to a size-limited file in the data folder.
class AnalyticsManager {
public:
    enum class DownloadStatus { none = 0, success = 1, success_after_fail = 2, fail = 3 };
    enum class GraphicsSetting {
        default_high = 0,
        default_medium = 1,
        default_low = 2,
        changed_high = 3,
        changed_medium = 4,
        changed_low = 5
    };
    enum class ABTest { A = 0, B = 1 };
    enum class MenuFirstInteraction { none = 0, garage = 1, play = 2, offer = 3 };
    /// The value name is the event name sent.
    enum class Event {
        start_app = 0,
        ftue_splash_loading_start,
        ftue_splash_loading_complete,
        ftue_tutorial_race_intro_start,
        ftue_tutorial_race_intro_complete,
        ftue_tutorial_race_countdown,
        ftue_tutorial_race_start,
        ftue_tutorial_race_steer_start,
        ftue_tutorial_race_steer_complete,
        ftue_tutorial_race_nitro_start,
        ftue_tutorial_race_nitro_complete,
        ftue_tutorial_race_end,
        ftue_new_car_obtained,
        ftue_pack,
        ftue_end_prizes,
        ftue_main_menu_play,
        ftue_car_selected,
        ftue_garage_play,
        garage_opened,
        start_cup,
        end_cup,
        start_race,
        end_race,
        car_bought,
        car_visualized,
        car_upgraded,
        car_tuned,
        car_customized,
        pack_unlocked,
        pack_opened,
        interstitial,
        rewarded,
        iap_store_access,
        mission_completed,
        mission_claimed,
        daily_rewards_opened,
        daily_rewards_claimed,
        start_download,
        end_download,
    };
    static constexpr int kEventCount = 39;

    /// Quality levels as the quality service numbers them.
    static constexpr int kQualityUnknown = -1;
    static constexpr int kQualityLow = 0;
    static constexpr int kQualityMedium = 1;
    static constexpr int kQualityHigh = 2;

    /// The manager, started on first use.
    static AnalyticsManager& instance();
    /// Drops the manager, so that the next use starts it again (tests that change the data folder).
    static void ResetInstance();

    static std::string_view EventName(Event e);
    static std::string_view Name(DownloadStatus v);
    static std::string_view Name(GraphicsSetting v);
    static std::string_view Name(ABTest v);
    static std::string_view Name(MenuFirstInteraction v);

    /// `parameters` may be null.
    void SendEvent(Event e, const AnalyticsParameters* parameters);
    void SendEvent(Event e, const AnalyticsParameters& parameters) { SendEvent(e, &parameters); }
    void SendEvent(Event e) { SendEvent(e, nullptr); }

    static void SetSessions(int sessions);
    static int GetSessions();
    static void SetDownloadStatus(DownloadStatus status);
    static DownloadStatus GetDownloadStatus();
    static void SetGraphicsSetting(GraphicsSetting setting);
    static GraphicsSetting GetGraphicsSetting();
    static void SetABTest(ABTest group);
    static ABTest GetABTest();
    static bool IsABTestGroupA() { return GetABTest() == ABTest::A; }
    static bool IsABTestGroupB() { return GetABTest() == ABTest::B; }
    static void SetEmulator(bool emulator);
    static bool IsEmulator();
    static void SetInstallerOrigin(const std::string& origin);
    /// Only the first interaction other than none is kept.
    static void SetMenuFirstInteraction(MenuFirstInteraction interaction);

    static GraphicsSetting GraphicsSettingFromQualityLevel(int level, bool isDefault);

    /// The API key the analytics client was started with (a setting); for checks, never for logs.
    const std::string& ApiKey() const { return _apiKey; }

private:
    AnalyticsManager();
    void Start();
    void SendUserProperty(std::string_view name, AnalyticsParameters::Value value);

    std::string _apiKey;
    bool _logging = false;
};

}  // namespace sv
