#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace sv {

class CloudAssetBundleClientAndroid;
class InputField;
class Label;
class Slider;
struct CloudAssetBundleDownloadRequest;
struct CloudAssetBundleInfoRequest;

/// The on-demand pack client by hand: the size of the pack named in the field, its download with a progress bar,
/// and opening the pack file from "AssetPacks/" in the working folder.
class TestDownload : public Component {
public:
    static constexpr const char* kPackFolder = "AssetPacks";

    Ref<InputField> inputText;
    Ref<Label> consoleText;
    Ref<Slider> slider;

    void OnRequestSizeButtonClicked();
    void OnDownloadButtonClicked();
    void OnLoadButtonClicked();

    void Start() override;
    void Update() override;

private:
    void Console(const std::string& text);

    Ref<CloudAssetBundleClientAndroid> _client;
    std::shared_ptr<CloudAssetBundleInfoRequest> _infoRequest;
    std::shared_ptr<CloudAssetBundleDownloadRequest> _downloadRequest;
};

}  // namespace sv
