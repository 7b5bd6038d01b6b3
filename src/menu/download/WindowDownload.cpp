/*
 * Downloads a list of asset bundles under the player's eye. Customize drops the bundles already on
 * the device and starts SizeQuery, which adds up the sizes and makes the download button usable;
 * that button starts Download, which fetches the bundles one after another and ends in Finish.
 * Cancel stops the work and returns to the size query with what is left. SetState alone decides
 * which widgets each state shows, and both routines share the names and sizes by index, so the two
 * lists must stay in step.
 */
#include "menu/download/WindowDownload.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/assets/AssetBundleManager.h"
#include "app/assets/ICloudAssetBundleClient.h"
#include "core/EventManager.h"
#include "engine/platform/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/effects/MenuShine.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

void ShowObject(Component* c, bool show) {
    if (c) c->gameObject().SetActive(show);
}

float InverseLerp(float a, float b, float v) {
    // Equal ends give 0 instead of a division by zero, which matters when the total size is 0.
    return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

}  // namespace

WindowDownload* WindowDownload::ShowWindow(const std::string& bundleName, const std::string& placement,
                                           std::function<void()> callback) {
    return ShowWindow(std::vector<std::string>{bundleName}, placement, std::move(callback));
}

WindowDownload* WindowDownload::ShowWindow(const std::vector<std::string>& bundleNames, const std::string& placement,
                                           std::function<void()> callback) {
    // Without a manager nothing is shown, and the callback is dropped without being run.
    WindowManager* manager = windowManager.Get();
    if (!manager) return nullptr;
    WindowDownload* content = manager->NewWindow<WindowDownload>();
    if (content) content->Customize(bundleNames, placement, std::move(callback));
    return content;
}

std::string WindowDownload::FormatMegabytes(float megabytes) {
    // Rounds to tenths first, then drops a zero decimal: 12.36 gives 124 tenths and "12.4", while
    // 12.97 gives 130 tenths and "13". Testing the rounded value is what keeps "13.0" from
    // appearing.
    const float tenths = std::round(megabytes * 10.0f);
    if (std::fmod(tenths, 10.0f) == 0.0f) return fmt::format("{:.0f}", tenths / 10.0f);
    return fmt::format("{:.1f}", tenths / 10.0f);
}

ICloudAssetBundleClient* WindowDownload::Client() const {
    // A client set on the window itself wins over the asset manager's. The result may be null, and
    // callers must allow for that.
    if (ICloudAssetBundleClient* own = cloudClient.Get()) return own;
    AssetBundleManager* manager = AssetBundleManager::instance.Get();
    return manager ? manager->cloudClient() : nullptr;
}

void WindowDownload::Awake() {
    if (Label* l = messageLabel.Get()) l->SetText(LocalizationUtil::Get("WindowDownloadMessage"));
}

void WindowDownload::OnEnable() {
    // Held for as long as the window is enabled, not just during a transfer; OnDisable has to
    // release it.
    Screen::SetKeepAwake(true);
}

void WindowDownload::OnDisable() {
    Screen::SetKeepAwake(false);
}

void WindowDownload::OnDestroy() {
    if (_listening) EventManager::Unsubscribe(&EventManager::onWindowClosed, this, &WindowDownload::OnWindowClosed);
}

void WindowDownload::Customize(const std::vector<std::string>& bundleNames, const std::string& placement,
                               std::function<void()> callback) {
    _callback = std::move(callback);
    _bundleNames = bundleNames;
    // Read before the status is changed to fail below. Download compares this older value, so a
    // first try that works is recorded as success and not as success_after_fail, even after a
    // cancel in the same window.
    _currentDownloadStatus = AnalyticsManager::GetDownloadStatus();
    // Sorting makes the analytics text the same for the same set of bundles in whatever order they
    // were asked for. It is built before the downloaded ones are stripped, so it names the whole
    // request.
    std::vector<std::string> sorted = bundleNames;
    std::sort(sorted.begin(), sorted.end());
    _downloadContent = fmt::format("{}", fmt::join(sorted, ", "));
    _placement = placement;
    // A first download counts as failed until it succeeds.
    if (_currentDownloadStatus == AnalyticsManager::DownloadStatus::none) {
        AnalyticsManager::SetDownloadStatus(AnalyticsManager::DownloadStatus::fail);
    }
    AnalyticsManager::instance().SendEvent(
        AnalyticsManager::Event::start_download,
        AnalyticsParameters::Create().Append("download_content", _downloadContent).Append("placement", _placement));
    // Customize may run more than once on a window, and the flag keeps it from subscribing twice.
    if (!_listening) {
        EventManager::Subscribe(&EventManager::onWindowClosed, this, &WindowDownload::OnWindowClosed);
        _listening = true;
    }
    UpdateDownloadSizeText("-");
    StripDownloadedBundles();
    SetState(State::RequestingInfo);
    // Started after SetState, because the routine moves the state on when it ends and a later
    // RequestingInfo would undo that.
    _query = StartRoutine(SizeQuery());
}

void WindowDownload::UpdateDownloadSizeText(const std::string& sizeString) {
    if (Label* l = downloadSizeLabel.Get()) {
        l->SetText(fmt::format(fmt::runtime(LocalizationUtil::Get("WindowDownloadSize")), sizeString));
    }
}

void WindowDownload::StripDownloadedBundles() {
    ICloudAssetBundleClient* client = Client();
    // Without a client no bundle counts as downloaded, and the list stays whole.
    std::erase_if(_bundleNames,
                  [client](const std::string& n) { return client && client->IsAssetBundleDownloaded(n); });
}

void WindowDownload::SetState(State state) {
    _state = state;
    // Each change of state clears the failure mark. SizeQuery sets it without changing state
    // afterwards, so it lasts until the next SetState.
    _sizeQueryFailed = false;
    Window* window = GetWindow();
    CanvasGroup* close = window ? window->closeButtonCanvasGroup.Get() : nullptr;
    ButtonCommon* download = downloadButton.Get();
    switch (state) {
        case State::RequestingInfo:
        case State::ReadyForDownload: {
            const bool ready = state == State::ReadyForDownload;
            ShowObject(close, true);
            ShowObject(download, true);
            if (download) {
                download->SetInteractable(ready);
                CanvasGroup* dim = download->GetComponent<CanvasGroup>();
                // The dimming needs a CanvasGroup, so one is added the first time a button without
                // it comes through here.
                if (!dim) dim = &download->gameObject().AddComponent<CanvasGroup>();
                dim->alpha = ready ? 1.0f : kDimmedAlpha;
            }
            ShowObject(continueButton.Get(), false);
            ShowObject(cancelButton.Get(), false);
            ShowObject(progress.Get(), false);
            ShowObject(spinner.Get(), !ready);
            ShowObject(downloadSizeLabel.Get(), ready);
            break;
        }
        case State::Downloading:
            // Closing is blocked during a transfer, which leaves Cancel as the way out.
            ShowObject(close, false);
            ShowObject(download, false);
            ShowObject(continueButton.Get(), false);
            ShowObject(cancelButton.Get(), true);
            ShowObject(progress.Get(), true);
            ShowObject(spinner.Get(), false);
            ShowObject(downloadSizeLabel.Get(), true);
            break;
        case State::Finish:
            // The close button is not touched here. It stays hidden from Downloading, so the
            // player leaves through Continue, which runs the callback.
            ShowObject(download, false);
            ShowObject(continueButton.Get(), true);
            ShowObject(cancelButton.Get(), false);
            ShowObject(progress.Get(), true);
            ShowObject(spinner.Get(), false);
            ShowObject(downloadSizeLabel.Get(), true);
            break;
    }
}

Routine WindowDownload::SizeQuery() {
    // Sizes are matched to names by index, and both the sizes and the total start from zero
    // because the query runs again after a cancel.
    _bundleSizes.assign(_bundleNames.size(), 0.0f);
    _totalDownloadSize = 0.0f;
    ICloudAssetBundleClient* client = Client();
    for (std::size_t i = 0; i < _bundleNames.size(); ++i) {
        std::shared_ptr<CloudAssetBundleInfoRequest> request =
            client ? client->RequestAssetBundleInfo(_bundleNames[i]) : nullptr;
        while (request && !request->isDone && !request->isError) co_await NextFrame{};
        if (!request || request->isError) {
            // The error is shown where the size would be, and the spinner stops: only Close is left.
            UpdateDownloadSizeText(LocalizationUtil::Get("ErrorInternet"));
            ShowObject(downloadSizeLabel.Get(), true);
            ShowObject(spinner.Get(), false);
            _sizeQueryFailed = true;
            co_return;
        }
        _bundleSizes[i] = request->size;
        _totalDownloadSize += request->size;
    }
    // The text is set before the state change that makes its label visible. An empty list reaches
    // this point at once with a total of 0.
    UpdateDownloadSizeText(FormatMegabytes(_totalDownloadSize) + " MB");
    SetState(State::ReadyForDownload);
}

void WindowDownload::OnDownloadButtonClicked() {
    // Guards against presses before the sizes are known or while a download is already running.
    if (_state != State::ReadyForDownload) return;
    SetState(State::Downloading);
    _download = StartRoutine(Download());
}

Routine WindowDownload::Download() {
    ShowObject(progress.Get(), true);
    float done = 0.0f;
    ICloudAssetBundleClient* client = Client();
    for (std::size_t i = 0; i < _bundleNames.size(); ++i) {
        std::shared_ptr<CloudAssetBundleDownloadRequest> request =
            client ? client->DownloadAssetBundle(_bundleNames[i]) : nullptr;
        while (request && !request->isDone && !request->isError) {
            // Finished bundles count in full and the current one by its progress. With bundles of
            // 10 and 30 MB and the second half done, x is 10 + 30 * 0.5 = 25 and the bar stands at
            // 25 / 40 = 0.625.
            const float x = done + _bundleSizes[i] * request->progress;
            if (Slider* bar = progress.Get()) bar->SetValue(InverseLerp(0.0f, _totalDownloadSize, x), false);
            if (Label* l = progressLabel.Get()) {
                l->SetText(FormatMegabytes(x) + " MB / " + FormatMegabytes(_totalDownloadSize) + " MB");
            }
            co_await NextFrame{};
        }
        done += _bundleSizes[i];
        if (!request || request->isError) {
            if (Label* l = progressLabel.Get()) l->SetText(LocalizationUtil::Get("ErrorInternet"));
            // Makes the download button usable again so that the player can retry; the sizes from
            // the query are still valid because the list of names has not changed.
            SetState(State::ReadyForDownload);
            _download = {};
            co_return;
        }
    }
    _downloadComplete = true;
    // A status that already records a success matches neither branch and is left as it is.
    if (_currentDownloadStatus == AnalyticsManager::DownloadStatus::fail) {
        AnalyticsManager::SetDownloadStatus(AnalyticsManager::DownloadStatus::success_after_fail);
    } else if (_currentDownloadStatus == AnalyticsManager::DownloadStatus::none) {
        AnalyticsManager::SetDownloadStatus(AnalyticsManager::DownloadStatus::success);
    }
    if (Slider* bar = progress.Get()) bar->SetValue(1.0f, false);
    if (Label* l = progressLabel.Get()) l->SetText(LocalizationUtil::Get("WindowDownloadCompleted"));
    SetState(State::Finish);
    _download = {};
}

void WindowDownload::OnCancelButtonClicked() {
    if (_download) {
        // The client's transfers are cancelled as well as the routine, since stopping the routine
        // only ends the polling.
        if (ICloudAssetBundleClient* client = Client()) client->CancelAllDownloads();
        StopRoutine(_download);
        _download = {};
    }
    // An older query still running would write into the same sizes and total as the new one.
    if (_query) StopRoutine(_query);
    // Bundles that finished before the cancel leave the list, so the new query measures only what
    // remains. The sizes no longer match the names until it has run.
    StripDownloadedBundles();
    SetState(State::RequestingInfo);
    _query = StartRoutine(SizeQuery());
}

void WindowDownload::OnContinueButtonClicked() {
    Window* window = GetWindow();
    // Copied to a local so that the closing lambda does not depend on this object when it runs.
    // Only Continue runs the callback; closing the window in another way does not.
    std::function<void()> callback = _callback;
    if (!window) {
        if (callback) callback();
        return;
    }
    window->Close(
        [callback] {
            if (callback) callback();
        },
        true);
}

void WindowDownload::OnWindowClosed(Window* window) {
    // Closing another window raises the same event and must not end this download's report.
    if (!window || window != GetWindow()) return;
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::end_download,
                                           AnalyticsParameters::Create()
                                               .Append("download_content", _downloadContent)
                                               .Append("placement", _placement)
                                               .Append("result", _downloadComplete ? "success" : "fail"));
    EventManager::Unsubscribe(&EventManager::onWindowClosed, this, &WindowDownload::OnWindowClosed);
    // Tells OnDestroy that the subscription is already gone.
    _listening = false;
}

}  // namespace sv
