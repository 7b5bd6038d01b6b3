/*
 * Starts pack requests from button presses and follows them by polling. A button stores the
 * request object that the client returns, and Update reads its flags each frame, writes the result
 * to the console label and lets go of it once it is finished. Pressing a button again replaces the
 * request being followed. Loading takes another path: it opens a file in the pack folder directly,
 * without the client.
 */
#include "devtools/TestDownload.h"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "app/services/packs/CloudAssetBundleClientAndroid.h"
#include "app/services/platform/PlatformServices.h"
#include "engine/assets/AssetBundle.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "ui/Label.h"

namespace sv {
namespace {

/// A pack's name is one file name: no folder parts, so that the field cannot reach outside the pack folder.
bool IsPlainName(const std::string& name) {
    // The dot names are compared whole, so "pack..v2" is still accepted. An empty name is refused
    // because the joined path would have no file part.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

}  // namespace

void TestDownload::Start() {
    // The request buttons do nothing until this has run, since they need the client.
    _client = gameObject().AddComponent<CloudAssetBundleClientAndroid>();
    Console(BuildVersion::GetAppVersion().ToString());
}

void TestDownload::Console(const std::string& text) {
    if (Label* console = consoleText.Get()) console->SetText(text);
}

void TestDownload::OnRequestSizeButtonClicked() {
    CloudAssetBundleClientAndroid* client = _client.Get();
    InputField* field = inputText.Get();
    if (client && field) _infoRequest = client->RequestAssetBundleInfo(field->GetText());
}

void TestDownload::OnDownloadButtonClicked() {
    CloudAssetBundleClientAndroid* client = _client.Get();
    InputField* field = inputText.Get();
    if (client && field) _downloadRequest = client->DownloadAssetBundle(field->GetText());
}

void TestDownload::OnLoadButtonClicked() {
    InputField* field = inputText.Get();
    std::string name = field ? field->GetText() : "";
    std::shared_ptr<AssetBundle> bundle;
    // A refused name leaves the bundle null, so it gives the same message as a file that could not
    // be opened.
    if (IsPlainName(name)) bundle = AssetBundle::Open(std::filesystem::path(kPackFolder) / name);
    Console(bundle ? "Bundle loaded!" : "Bundle is null");
}

void TestDownload::Update() {
    // A refused request is marked as an error without being done.
    if (_infoRequest && (_infoRequest->isDone || _infoRequest->isError)) {
        // The error flag is looked at first, so a request that is both done and failed reports its
        // error.
        Console(_infoRequest->isError ? _infoRequest->error : fmt::format("Info success: {} MB", _infoRequest->size));
        _infoRequest.reset();
    }
    // This comes after the info block, so while a download is followed its text is the one left on
    // the console.
    if (_downloadRequest) {
        if (Slider* bar = slider.Get()) bar->SetValue(_downloadRequest->progress, false);
        if (_downloadRequest->isDone || _downloadRequest->isError) {
            Console(_downloadRequest->isError ? _downloadRequest->error : "Download success");
            _downloadRequest.reset();
        } else {
            // Progress is a fraction shown as a whole percentage: 0.376 becomes 38.
            Console(std::to_string(static_cast<int>(std::lround(_downloadRequest->progress * 100.0f))));
        }
    }
}

}  // namespace sv
