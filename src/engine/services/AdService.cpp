/*
 * Simulates an ad provider inside the process: a load starts a countdown, the per-frame advance
 * answers it through the unit's callbacks, and showing passes the ad to a registered presenter.
 * The presenter then reports back by unit id, which raises further callbacks until the close
 * report ends the showing. Clients own their units; the service refers to them weakly, except for
 * interstitials and videos on screen, which it holds itself. State is changed before a callback
 * runs, because callbacks may call back into the service.
 */
#include "engine/services/AdService.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Component.h"

namespace sv {

namespace {

std::unique_ptr<AdService>& Slot() {
    static std::unique_ptr<AdService> service;
    return service;
}

void Raise(const std::function<void()>& callback) {
    // Run a copy: a callback may clear or replace its unit's callbacks, this one among them.
    std::function<void()> running = callback;
    if (running) running();
}

}  // namespace

AdService& AdService::Instance() {
    std::unique_ptr<AdService>& slot = Slot();
    if (!slot) {
        slot = std::make_unique<AdService>();
        slot->ConfigureFromSettings();
    }
    return *slot;
}

// The next Instance() builds a new service, reads the settings again and numbers units from 1.
// References obtained from Instance() earlier are invalid after this.
void AdService::ResetProcessState() {
    Slot().reset();
}

void AdService::ConfigureFromSettings() {
    const Settings& settings = Settings::Current();
    std::string fill = settings.Get<std::string>("ads.fill", "normal");
    if (fill == "none") {
        _settings.fill = AdFill::NoFill;
    } else if (fill == "silent") {
        _settings.fill = AdFill::NoAnswer;
    } else {
        if (fill != "normal") Log::Warning("Ads: unknown fill setting \"{}\", answering normally", fill);
        _settings.fill = AdFill::Normal;
    }
    // A negative time becomes 0, which lets a load answer at the next advance.
    _settings.loadSeconds = std::max(0.0f, settings.Get<float>("ads.loadSeconds", 1.0f));
}

void AdService::SetPresenter(Component* presenter) {
    _presenterId = presenter ? presenter->Id() : ObjectId{};
}

AdPresenter* AdService::Presenter() const {
    // The component is looked up by id at each use, so no pointer to it is stored. The cast yields
    // null for a component that does not implement AdPresenter, and callers go on without a
    // presenter then.
    return dynamic_cast<AdPresenter*>(Object::Find(_presenterId));
}

std::shared_ptr<AdUnit> AdService::CreateUnit(AdFormat format, std::string unitId) {
    auto unit = std::make_shared<AdUnit>();
    unit->id = _nextId++;
    unit->format = format;
    unit->unitId = std::move(unitId);
    // Entries whose clients have let go of their units are swept here, so the list does not grow
    // with every unit ever made.
    std::erase_if(_units, [](const std::weak_ptr<AdUnit>& u) { return u.expired(); });
    _units.push_back(unit);
    return unit;
}

void AdService::Load(const std::shared_ptr<AdUnit>& unit) {
    if (!unit || unit->destroyed || unit->showing) return;
    // An ad that has arrived and not been shown stays ready: loading again does not throw it away.
    if (unit->loaded && unit->format != AdFormat::Banner) return;
    unit->loading = true;
    unit->loaded = false;
    // Loading again while a load is pending starts the wait afresh: with 0.4 of 1.0 seconds left
    // it goes back to 1.0.
    unit->loadRemaining = _settings.loadSeconds;
}

void AdService::Show(const std::shared_ptr<AdUnit>& unit) {
    if (!unit || unit->destroyed) return;
    AdPresenter* presenter = Presenter();
    if (unit->format == AdFormat::Banner) {
        if (unit->showing) return;
        // A banner needs no loaded ad to be made visible; Advance presents it again when its load
        // succeeds.
        unit->showing = true;
        ++_shown[static_cast<int>(AdFormat::Banner)];
        if (presenter) presenter->PresentBanner(*unit, true);
        return;
    }
    if (!unit->loaded || unit->showing) return;
    // Spent and marked as showing before the callback, so a second Show from inside it is refused.
    // The entry in the on-screen list keeps the unit alive even if the client drops it meanwhile.
    unit->loaded = false;
    unit->showing = true;
    _onScreen.push_back(unit);
    ++_shown[static_cast<int>(unit->format)];
    Raise(unit->callbacks.opening);
    if (presenter) presenter->PresentAd(*unit);
}

void AdService::HideBanner(const std::shared_ptr<AdUnit>& unit) {
    if (!unit || unit->format != AdFormat::Banner || !unit->showing) return;
    // The loaded flag is left alone, so the banner can be made visible again without a new load.
    unit->showing = false;
    if (AdPresenter* presenter = Presenter()) presenter->PresentBanner(*unit, false);
}

void AdService::Destroy(const std::shared_ptr<AdUnit>& unit) {
    if (!unit || unit->destroyed) return;
    if (unit->format == AdFormat::Banner) HideBanner(unit);
    unit->destroyed = true;
    std::erase(_onScreen, unit);
    unit->loading = false;
    unit->loaded = false;
}

std::shared_ptr<AdUnit> AdService::Find(std::uint64_t unitId) const {
    for (const std::weak_ptr<AdUnit>& weak : _units) {
        std::shared_ptr<AdUnit> unit = weak.lock();
        if (unit && unit->id == unitId) return unit;
    }
    return nullptr;
}

bool AdService::IsShowing(std::uint64_t unitId) const {
    std::shared_ptr<AdUnit> unit = Find(unitId);
    // Destroying an interstitial or video leaves its showing flag set, hence the separate test for
    // destroyed units.
    return unit && unit->showing && !unit->destroyed;
}

void AdService::ReportStarted(std::uint64_t unitId) {
    std::shared_ptr<AdUnit> unit = Find(unitId);
    if (unit && unit->showing) Raise(unit->callbacks.started);
}

void AdService::ReportRewarded(std::uint64_t unitId) {
    std::shared_ptr<AdUnit> unit = Find(unitId);
    // Has to arrive before the close report, which clears the showing flag and makes this one
    // ignored.
    if (unit && unit->showing && unit->format == AdFormat::Rewarded) Raise(unit->callbacks.rewarded);
}

void AdService::ReportClicked(std::uint64_t unitId) {
    std::shared_ptr<AdUnit> unit = Find(unitId);
    if (unit && unit->showing) Raise(unit->callbacks.leavingApplication);
}

void AdService::ReportClosed(std::uint64_t unitId) {
    std::shared_ptr<AdUnit> unit = Find(unitId);
    if (!unit || !unit->showing || unit->format == AdFormat::Banner) return;
    // Cleared before the callback so that a client can load the same unit again from there; Load
    // refuses a unit that is showing. The local pointer keeps the unit alive after the list lets
    // go of it.
    unit->showing = false;
    std::erase(_onScreen, unit);
    Raise(unit->callbacks.closed);
}

void AdService::Advance(float realSeconds) {
    // Callbacks may create or destroy units: answer over a snapshot.
    std::vector<std::shared_ptr<AdUnit>> answered;
    for (const std::weak_ptr<AdUnit>& weak : _units) {
        std::shared_ptr<AdUnit> unit = weak.lock();
        if (!unit || !unit->loading || unit->destroyed) continue;
        // The remaining time stands still under this setting, so a load left pending resumes where
        // it stopped if the fill changes later.
        if (_settings.fill == AdFill::NoAnswer) continue;
        // With 1.0 second to wait and frames of 0.4, the rest goes 0.6, 0.2, -0.2 and the third
        // frame answers.
        unit->loadRemaining -= realSeconds;
        if (unit->loadRemaining <= 0.0f) answered.push_back(unit);
    }
    for (const std::shared_ptr<AdUnit>& unit : answered) {
        // Checked again because the callback of a unit answered earlier in this loop may have
        // destroyed this one.
        if (unit->destroyed || !unit->loading) continue;
        // Cleared first, so a callback that loads the unit again, such as a retry after a failure,
        // starts a new wait that is not wiped out here.
        unit->loading = false;
        if (_settings.fill == AdFill::Normal) {
            unit->loaded = true;
            Raise(unit->callbacks.loaded);
            // A banner made visible before its ad arrived appears now.
            if (unit->format == AdFormat::Banner && unit->showing) {
                if (AdPresenter* presenter = Presenter()) presenter->PresentBanner(*unit, true);
            }
        } else {
            Raise(unit->callbacks.failedToLoad);
        }
    }
}

void AdServiceModule::EndOfFrame() {
    // Uses unscaled time, so loads do not depend on the game's time scale. The call also creates
    // the service if nothing has used it yet.
    AdService::Instance().Advance(Time::UnscaledDeltaTime());
}

}  // namespace sv
