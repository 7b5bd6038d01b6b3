// Review requests, local notifications and version texts.
#include <gtest/gtest.h>

#include "app/services/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WallClock.h"
#include "engine/services/NotificationRecorder.h"

namespace sv {
namespace {

// A part that is missing or not a number counts as 0 without shifting the parts after it, so
// "1.x.3" gives 1, 0, 3. A fourth part is ignored, and the empty text gives 0.0.0.
TEST(BuildVersionTest, PartsParseAsNumbersAndCompareMostSignificantFirst) {
    struct Parse {
        const char* text;
        int major, mid, minor;
    };
    for (Parse p : {Parse{"1.4", 1, 4, 0}, Parse{"2", 2, 0, 0}, Parse{"1.x.3", 1, 0, 3}, Parse{"1.2.3.4", 1, 2, 3},
                    Parse{"", 0, 0, 0}, Parse{"7.-", 7, 0, 0}}) {
        BuildVersion v(p.text);
        EXPECT_EQ(glm::ivec3(v.majorVersion, v.midVersion, v.minorVersion), glm::ivec3(p.major, p.mid, p.minor))
            << p.text;
    }
    // Parts compare as numbers: 10 is above 9 here, while a text comparison would put "1.10.0"
    // before "1.9.5".
    EXPECT_EQ(BuildVersion("1.10.0").CompareTo(BuildVersion("1.9.5")), 1);
    EXPECT_EQ(BuildVersion("2.0.0").CompareTo(BuildVersion("1.99.99")), 1);
    EXPECT_EQ(BuildVersion("1.2.3").CompareTo(BuildVersion("1.2.3")), 0);
    EXPECT_LT(BuildVersion("1.2.3").CompareTo(BuildVersion("1.2.4")), 0);
    EXPECT_EQ(BuildVersion("1.4.2").ToString(), "Version 1.4.2");
    EXPECT_EQ(BuildVersion::GetIOSVersion().CompareTo(BuildVersion("0.0.0")), 0);
}

TEST(NotificationsTest, ANotificationIsRecordedOnTheGameChannelDueAtItsLocalTime) {
    NotificationRecorder& recorder = NotificationRecorder::Instance();
    recorder.Reset();
    WallClock::Set(DateTime::FromCivil(2026, 6, 1, 23, 30, 0));
    NotificationManager& notifications = NotificationManager::instance();
    // This call has to come before Initialize, which registers the channel; afterwards the drop
    // could no longer be seen.
    notifications.ScheduleNotification("Sorvanta", "dropped", 60);
    EXPECT_TRUE(recorder.Scheduled().empty()) << "nothing goes out on a channel that was never registered";
    notifications.Initialize();
    ASSERT_EQ(recorder.Channels().size(), 1u);
    EXPECT_EQ(recorder.Channels()[0].id, "Sorvanta");
    EXPECT_EQ(recorder.Channels()[0].importance, 3);
    notifications.ScheduleNotification("Sorvanta", "Your chest is ready", 3600);
    ASSERT_EQ(recorder.Scheduled().size(), 1u);
    NotificationRecorder::Notification n = recorder.Scheduled()[0];
    EXPECT_EQ(n.channelId, "Sorvanta");
    EXPECT_EQ(n.text, "Your chest is ready");
    // 23:30 plus 3600 seconds crosses midnight, so the due time must carry into the next day,
    // 00:30 on 2 June.
    EXPECT_EQ(n.fireTime, DateTime::FromCivil(2026, 6, 2, 0, 30, 0));
    notifications.CancelAllNotifications();
    EXPECT_TRUE(recorder.Scheduled().empty());
    // The clock and the recorder are shared by the whole process, so both are put back for the
    // tests that follow.
    WallClock::UseSystemClock();
    recorder.Reset();
}

TEST(ReviewTest, WithoutAnInAppFlowTheStorePageIsOnlyNamedAndWithOneTheFlowIsAsked) {
    Settings::SetCurrent(Settings(nlohmann::json{{"store", {{"applicationId", "com.example.drift"}}}}));
    // The later counts are measured against this starting value, so flows asked for earlier in the
    // process do not matter.
    int flows = StoreService::ReviewFlows();
    ReviewManager::instance().StartReview();
    EXPECT_EQ(StoreService::LastStoreLink(), "market://details?id=com.example.drift");
    EXPECT_EQ(StoreService::ReviewFlows(), flows);
    // These settings replace the earlier ones entirely, so the flow is asked for with no
    // applicationId set.
    Settings::SetCurrent(Settings(nlohmann::json{{"store", {{"inAppReview", true}}}}));
    ReviewManager::instance().StartReview();
    EXPECT_EQ(StoreService::ReviewFlows(), flows + 1);
    Settings::SetCurrent(Settings());
}

}  // namespace
}  // namespace sv
