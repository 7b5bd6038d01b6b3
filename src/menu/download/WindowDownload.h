#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/analytics/AnalyticsManager.h"
#include "engine/scene/Object.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class ButtonCommon;
class CanvasGroup;
class ICloudAssetBundleClient;
class Label;
class Slider;
class Spinner;
class Window;
class WindowManager;

/// The window that fetches on-demand bundles before the menu uses them: it asks the cloud client for their sizes,
/// shows the total, downloads them one after another with a progress bar, and lets the player cancel, retry or go
/// on. While it is open the screen does not sleep.
class WindowDownload : public WindowConstraint {
public:
    enum class State { RequestingInfo, ReadyForDownload, Downloading, Finish };

    /// The window manager of the screen that hosts the menu's windows; set by that screen.
    static inline Ref<WindowManager> windowManager;
    /// The cloud client asked; empty takes the asset bundle manager's.
    Ref<ICloudAssetBundleClient> cloudClient;

    Ref<Label> messageLabel;
    Ref<Label> downloadSizeLabel;
    Ref<Label> progressLabel;
    Ref<ButtonCommon> downloadButton;
    Ref<ButtonCommon> continueButton;
    Ref<ButtonCommon> cancelButton;
    Ref<Slider> progress;
    Ref<Spinner> spinner;

    static constexpr float kDimmedAlpha = 0.25f;

    static WindowDownload* ShowWindow(const std::string& bundleName, const std::string& placement,
                                      std::function<void()> callback);
    static WindowDownload* ShowWindow(const std::vector<std::string>& bundleNames, const std::string& placement,
                                      std::function<void()> callback);

    void Customize(const std::vector<std::string>& bundleNames, const std::string& placement,
                   std::function<void()> callback);
    void UpdateDownloadSizeText(const std::string& sizeString);
    void StripDownloadedBundles();
    void OnDownloadButtonClicked();
    void OnCancelButtonClicked();
    void OnContinueButtonClicked();

    /// Megabytes with at most one decimal: "12.3", "12".
    static std::string FormatMegabytes(float megabytes);

    State state() const { return _state; }
    const std::string& downloadContent() const { return _downloadContent; }
    const std::vector<std::string>& bundleNames() const { return _bundleNames; }
    float totalDownloadSize() const { return _totalDownloadSize; }
    bool downloadComplete() const { return _downloadComplete; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ICloudAssetBundleClient* Client() const;
    void SetState(State state);
    Routine SizeQuery();
    Routine Download();
    void OnWindowClosed(Window* window);

    std::vector<std::string> _bundleNames;
    std::vector<float> _bundleSizes;
    std::string _downloadContent;
    std::string _placement;
    float _totalDownloadSize = 0.0f;
    bool _downloadComplete = false;
    bool _listening = false;
    bool _sizeQueryFailed = false;
    std::function<void()> _callback;
    RoutineHandle _query;
    RoutineHandle _download;
    AnalyticsManager::DownloadStatus _currentDownloadStatus = AnalyticsManager::DownloadStatus::none;
    State _state = State::RequestingInfo;
};

}  // namespace sv
