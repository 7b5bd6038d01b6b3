#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/services/ads/AdsProcess.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/AdService.h"

namespace sv::test {

/// Stands in for the ad cards: records what the service hands it, and the test plays the player.
class RecordingPresenter : public Component, public AdPresenter {
public:
    std::vector<std::uint64_t> presented;
    std::vector<std::uint64_t> bannersVisible;

    void PresentAd(const AdUnit& unit) override { presented.push_back(unit.id); }
    void PresentBanner(const AdUnit& unit, bool visible) override {
        if (visible) bannersVisible.push_back(unit.id);
    }
};

/// An engine with the ads service, a fresh progress record and a frozen wall clock.
class AdsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;  ///< Seconds per simulated frame.

    void SetUp() override {
        Settings::SetCurrent(Settings());
        ResetAdsProcessState();
        engine.AddModule<AdServiceModule>();
        PlayerStats::SetInstance(std::make_shared<PlayerStats>());
        WallClock::Set(DateTime::FromCivil(2026, 3, 14, 10, 0, 0));
        GameObject& holder = GameObject::Create("Presenter");
        presenter = &holder.AddComponent<RecordingPresenter>();
        AdService::Instance().SetPresenter(presenter);
        UseFill(AdFill::Normal, 1.0f);
    }
    void TearDown() override {
        ResetAdsProcessState();
        WallClock::UseSystemClock();
        PlayerStats::SetInstance(nullptr);
    }

    void UseFill(AdFill fill, float loadSeconds) { AdService::Instance().Configure({fill, loadSeconds}); }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
    }
    std::uint64_t LastShown() const { return presenter->presented.empty() ? 0 : presenter->presented.back(); }

    Engine engine;
    RecordingPresenter* presenter = nullptr;
};

}  // namespace sv::test
