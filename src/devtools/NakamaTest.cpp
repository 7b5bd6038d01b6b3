/*
 * Joins a form of widgets to the backend client. Start fills the form and the cup list, choosing a
 * cup refills the three recording lists, and the update and save actions turn what the widgets
 * hold at that moment into queries. Replies come back in callbacks, so a call's return says
 * nothing about its outcome. The recording loader's editor mode is shared outside this component:
 * it is switched on in Start and put back in OnDestroy. Widget references are resolved at each
 * use, and a missing widget is skipped or read as blank text.
 */
#include "devtools/NakamaTest.h"

#include <optional>

#include "app/assets/AssetBundleManager.h"
#include "app/services/backend/DBManager.h"
#include "app/services/backend/DBUtil.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/Cups.h"
#include "data/progress/PlayerStats.h"
#include "devtools/WindowDeveloper.h"
#include "engine/platform/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "race/ghosts/RaceRecord.h"
#include "race/ghosts/RaceRecordLoader.h"
#include "track/TrackData.h"
#include "ui/Label.h"

namespace sv {
namespace {

std::string TextOf(const Ref<InputField>& field) {
    InputField* f = field.Get();
    return f ? f->GetText() : "";
}

// The emptiness test has to come before the clamp, whose upper bound would otherwise be -1, below
// its lower bound. With three options a value of 5 reads index 2 and a value of -1 reads index 0.
std::string Selected(const Dropdown* dropdown) {
    if (!dropdown || dropdown->options.empty()) return "";
    return dropdown->options[std::clamp(dropdown->Value(), 0, static_cast<int>(dropdown->options.size()) - 1)];
}

// The interactable flag is more than appearance here: SaveCup reads it on the second and third
// lists to decide whether the cup has such a track.
void EmptyList(Dropdown* dropdown, bool interactable) {
    if (!dropdown) return;
    dropdown->Hide();
    dropdown->SetInteractable(interactable);
    dropdown->options.clear();
    dropdown->SetValue(0, false);
}

}  // namespace

// A status without a case gives an empty text, which Update takes as a reason to leave the label
// as it was.
std::string NakamaTest::StatusText(int status) {
    switch (static_cast<DBManagerStatus>(status)) {
        case DBManagerStatus::NotInitialized: return "Not initialized";
        case DBManagerStatus::Authenticating: return "Authenticating";
        case DBManagerStatus::CheckingUser: return "Checking User";
        case DBManagerStatus::FullInitialized: return "Full Initialized";
    }
    return "";
}

void NakamaTest::Start() {
    // Recording names refer to the tools' folder while the scene runs, as they do inside an editor.
    _editorModeBefore = RaceRecordLoader::IsEditorMode();
    // The earlier mode has to be read before this call; in the other order OnDestroy would put
    // back true whatever the mode had been.
    RaceRecordLoader::SetEditorMode(true);
    DBManager& client = DBManager::instance();
    client.Initialize(nullptr);
    if (Label* id = uuidLabel.Get()) id->SetText(client.uuid());
    if (const auto& info = PlayerStats::instance().playerInfo) {
        if (InputField* name = nameInput.Get()) name->SetText(info->name, false);
        if (InputField* country = countryInput.Get()) country->SetText(info->countryCode, false);
    }
    if (AssetBundleManager* bundles = AssetBundleManager::instance.Get()) {
        if (auto flag = bundles->LoadCountryFlagWithCode(kFlagCode, false)) ShowPicture(flag);
    }
    if (Dropdown* cups = cupDropdown.Get()) {
        cups->options.clear();
        if (const InventoryData* inventory = InventoryData::instance()) {
            for (const auto& cup : inventory->cups) cups->options.push_back(cup->ident);
        }
        cups->SetValue(0, false);
        cups->onValueChanged.Subscribe(this, &NakamaTest::OnCupDropdownChanged);
    }
    // Called by hand so that the track lists match the first cup from the start. With no cups, 0
    // is already out of range and the three lists stay empty and disabled.
    OnCupDropdownChanged(0);
}

void NakamaTest::ShowPicture(std::shared_ptr<Sprite> sprite) {
    if (Image* picture = photo.Get()) {
        picture->SetSprite(std::move(sprite));
        picture->color = glm::vec4(1.0f);
    }
}

void NakamaTest::Update() {
    std::string text = StatusText(static_cast<int>(DBManager::instance().status()));
    Label* label = statusLabel.Get();
    if (label && !text.empty()) label->SetText(text);
}

// The lists are emptied before anything is checked, so an index out of range or an unknown cup
// cannot leave the previous cup's recordings on offer.
void NakamaTest::OnCupDropdownChanged(int value) {
    Dropdown* lists[] = {track01DropDown.Get(), track02DropDown.Get(), track03DropDown.Get()};
    for (Dropdown* list : lists) EmptyList(list, false);
    Dropdown* cups = cupDropdown.Get();
    const InventoryData* inventory = InventoryData::instance();
    if (!cups || !inventory || value < 0 || value >= static_cast<int>(cups->options.size())) return;
    const CupData* cup = inventory->GetCupByIdent(cups->options[value]);
    if (!cup) return;
    // A cup with two tracks leaves the third list empty and disabled, and so does a null track
    // entry. SaveCup then leaves that track out.
    for (std::size_t i = 0; i < 3 && i < cup->tracks.size(); ++i) {
        if (lists[i] && cup->tracks[i]) EnableAddTrackOptions(*lists[i], *cup->tracks[i]);
    }
}

void NakamaTest::EnableAddTrackOptions(Dropdown& dropdown, const RoadTrackData& track) {
    // The list becomes interactable even if no recording matches below. SaveCup then finds nothing
    // selected in it and gives up, instead of sending the cup without that track.
    EmptyList(&dropdown, true);
    for (const std::string& name : RaceRecordLoader::GetEditorGhostFileNamesWithoutExtension()) {
        // A recording belongs to a track when its name contains the track's name anywhere: a track
        // "Lake" takes in both "Lake_01" and "OldLake".
        if (name.find(track.name) != std::string::npos) dropdown.options.push_back(name);
    }
    dropdown.SetValue(0, false);
}

void NakamaTest::ReadUser() {
    // The reply may come after this component is gone, so the callback captures a reference and
    // resolves it on arrival instead of using a bare pointer.
    Ref<NakamaTest> self(this);
    DBManager::instance().Query<DBUserObject>(
        GetUserQuery(DBManager::instance().uuid()).GetQuery(),
        [self](DBResponse<DBUserObject> reply) {
            NakamaTest* scene = self.Get();
            if (!scene || reply.status() != DBResponseStatus::OK) return;
            const DBUserObject& user = reply.dbObject();
            if (Label* id = scene->uuidLabel.Get()) id->SetText(user.uuid);
            if (InputField* name = scene->nameInput.Get()) name->SetText(user.name, false);
            if (InputField* country = scene->countryInput.Get()) country->SetText(user.country_code, false);
            // The picture is replaced only when the stored text decodes to a sprite; otherwise the
            // one on show stays.
            if (auto sprite = DBUtil::SpriteFromBase64String(user.photo)) scene->ShowPicture(sprite);
        },
        this);
}

// The fields are read when the query is built, so edits made while it is under way are not part of
// it. The callback captures nothing, and needs no check that the scene still exists.
void NakamaTest::UpdateUser() {
    const std::string picture = DBUtil::TextureToBase64String(uploadTest01 ? test01 : test02);
    DBManager::instance().Query<DBSuccess>(
        UpdateUserQuery(DBManager::instance().uuid(), TextOf(nameInput), TextOf(countryInput), picture).GetQuery(),
        [](DBResponse<DBSuccess> reply) {
            if (reply.status() == DBResponseStatus::OK) Log::Info("{}", reply.dbObject().msg);
        },
        this);
}

// Everything is parsed and loaded before the query is built, so a failure at any track sends
// nothing, even when earlier tracks loaded well.
bool NakamaTest::SaveCup() {
    std::optional<int> pr = WindowDeveloper::ParseAmount(TextOf(carPRInput));
    std::optional<int> gameVersion = WindowDeveloper::ParseAmount(TextOf(gameVersionInput));
    std::optional<int> cupVersion = WindowDeveloper::ParseAmount(TextOf(cupVersionInput));
    // Only the three numbers are required. The car's model, skin and wheels go into the query as
    // typed, blank or not.
    if (!pr || !gameVersion || !cupVersion) return false;
    std::string ghosts[3];
    // A track that is skipped below keeps its time of 0 and its blank recording in the query.
    float times[3] = {0.0f, 0.0f, 0.0f};
    Dropdown* lists[] = {track01DropDown.Get(), track02DropDown.Get(), track03DropDown.Get()};
    for (int i = 0; i < 3; ++i) {
        // The first track is always sent; the others when the cup has them.
        if (i > 0 && (!lists[i] || !lists[i]->interactable)) continue;
        // For the first track a missing or empty list is caught here: Selected gives an empty name
        // and the save ends.
        std::string file = Selected(lists[i]);
        if (file.empty()) return false;
        std::shared_ptr<RaceRecord> record = RaceRecordLoader::LoadFromFile(file);
        if (!record) return false;
        ghosts[i] = DBUtil::RaceRecordToBase64String(*record);
        times[i] = record->raceTime;
    }
    NewGhostQuery query(DBManager::instance().uuid(), Selected(cupDropdown.Get()), ghosts[0], times[0], ghosts[1],
                        times[1], ghosts[2], times[2], TextOf(carModelInput), TextOf(carSkinInput),
                        TextOf(carWheelsInput), *pr, *gameVersion, *cupVersion);
    DBManager::instance().Query<DBSuccess>(
        query.GetQuery(),
        [](DBResponse<DBSuccess> reply) {
            if (reply.status() == DBResponseStatus::OK) Log::Info("{}", reply.dbObject().msg);
        },
        this);
    // True means that the query was handed to the client. Whether the backend accepted it is known
    // only in the callback, which logs the message of an OK reply.
    return true;
}

void NakamaTest::OnDestroy() {
    RaceRecordLoader::SetEditorMode(_editorModeBefore);
}

void NakamaTest::Clear() {
    DBManager::instance().Clear();
}

}  // namespace sv
