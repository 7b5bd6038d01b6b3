// The backend test scene against a TLS game server on loopback: the status climbs to fully initialised, the user
// record is read and updated, and a cup's ghosts are uploaded from recording files; with the offline client every
// request is refused and the scene only shows the status and the id.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "TestGameServer.h"
#include "TestSupport.h"
#include "ToolSceneRunner.h"
#include "app/services/backend/DBManager.h"
#include "app/services/backend/NakamaManager.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/Cups.h"
#include "devtools/NakamaTest.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "race/ghosts/RaceRecord.h"
#include "race/ghosts/RaceRecordLoader.h"
#include "track/TrackData.h"
#include "ui/Label.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// Looked up anew on each call and null until the scene's content stands, which lets Status() be
// polled from the first frame.
NakamaTest* Scene() {
    GameObject* content = GameObject::Find("Content");
    return content ? content->GetComponent<NakamaTest>() : nullptr;
}

std::string Status() {
    NakamaTest* scene = Scene();
    return scene && scene->statusLabel ? scene->statusLabel->GetText() : "";
}

/// A recording of a few seconds, saved in the tools' folder under a name holding the track's name.
void SaveRecording(const std::string& name, float seconds) {
    RaceRecord record;
    record.raceTime = seconds;
    // Ten ticks a second along a straight line at 20 units a second, so the tick at 1.5 s lies at
    // z = 30.
    for (float t = 0.0f; t <= seconds; t += 0.1f) {
        RaceRecord::Tick tick;
        tick.timestamp = t;
        tick.pz = 20.0f * t;
        tick.qw = 1.0f;
        record.ticks.push_back(tick);
    }
    // A fatal assertion in a helper leaves only the helper: the calling test is marked as failed
    // but runs on.
    ASSERT_TRUE(RaceRecordLoader::SaveToFile(record, name));
}

TEST(BackendScene, AgainstTheGameServerItReadsAndUpdatesTheUserAndUploadsACupsGhosts) {
    // Declared first and so destroyed last: the runner below shuts the game down while the server
    // is still up and the working folder still exists.
    test::TestGameServer server;
    test::WorkingFolder folder(test::TempPath("backend-scene"));
    // The first cup with two tracks or more, and a recording for each of its tracks.
    const InventoryData* inventory = InventoryData::instance();
    ASSERT_NE(inventory, nullptr);
    const CupData* cup = nullptr;
    int cupIndex = 0;
    for (std::size_t i = 0; i < inventory->cups.size() && !cup; ++i) {
        if (inventory->cups[i]->tracks.size() >= 2) {
            cup = inventory->cups[i].get();
            cupIndex = static_cast<int>(i);
        }
    }
    ASSERT_NE(cup, nullptr);
    // Each track's time is one second longer than the last (30, 31, 32), so an uploaded time tells
    // which track's recording it came from.
    for (std::size_t i = 0; i < cup->tracks.size(); ++i) SaveRecording("Ghost_" + cup->tracks[i]->name, 30.0f + i);

    // Port and keys are read from the running server, so this has to follow its construction. It
    // also has to precede the runner, whose constructor writes the settings file before it makes
    // the game.
    nlohmann::json settings = {{"backend",
                                {{"host", "127.0.0.1"},
                                 {"port", server.port()},
                                 {"serverKey", server.serverKey},
                                 {"publicKey", server.PublicKeyHex()}}}};
    test::ToolSceneRunner runner("Backend", settings.dump());
    // Puts the networked client in place once the game exists. The offline test below leaves this
    // step out, and its status gets no further than "Authenticating".
    DBManager::SetInstance(std::make_shared<NakamaManager>());
    ASSERT_TRUE(runner.RunUntil([] { return Status() == "Full Initialized"; }, 20.0)) << Status();

    NakamaTest* scene = Scene();
    scene->ReadUser();
    ASSERT_TRUE(runner.RunUntil([&] { return scene->nameInput->GetText() == "Noname"; }, 10.0));
    EXPECT_EQ(scene->uuidLabel->GetText(), DBManager::instance().uuid());

    scene->nameInput->SetText("Tester", false);
    scene->UpdateUser();
    // Counted on the server's side, which proves that the request arrived and not merely that the
    // scene sent it.
    ASSERT_TRUE(runner.RunUntil([&] { return server.Calls("client_update_user") == 1; }, 10.0));

    // The drop-down is set by the cup's position in the inventory, so its entries must keep the
    // order of `inventory->cups`.
    scene->cupDropdown->SetValue(cupIndex);
    EXPECT_TRUE(scene->track01DropDown->interactable);
    // The chosen cup has at least two tracks, but the third drop-down may be used only if there is
    // a third track to fill it.
    EXPECT_EQ(scene->track03DropDown->interactable, cup->tracks.size() >= 3);
    ASSERT_FALSE(scene->track01DropDown->options.empty()) << "the recordings of the cup's first track are offered";
    // Has to run before the four fields below are filled in, as it checks that SaveCup reports the
    // refusal by returning false.
    EXPECT_FALSE(scene->SaveCup()) << "nothing is sent while a number field is empty";
    scene->carModelInput->SetText("CarVeltra", false);
    scene->carPRInput->SetText("120", false);
    scene->gameVersionInput->SetText("1", false);
    scene->cupVersionInput->SetText("1", false);
    ASSERT_TRUE(scene->SaveCup());
    ASSERT_TRUE(runner.RunUntil([&] { return !server.Ghosts(cup->ident).empty(); }, 10.0));
    nlohmann::json ghost = server.Ghosts(cup->ident).front();
    // The fallbacks here and below differ from the expected values, so a field missing from the
    // upload fails the check instead of passing by chance.
    EXPECT_EQ(ghost.value("car_model", ""), "CarVeltra");
    EXPECT_EQ(ghost.value("car_pr", 0), 120);
    EXPECT_FALSE(ghost.value("ghost_01", "").empty());
    EXPECT_FLOAT_EQ(ghost.value("time_01", 0.0f), 30.0f);
    if (cup->tracks.size() < 3) {
        // The fallback "x" tells a field that was left out from one sent empty; only the empty one
        // passes.
        EXPECT_EQ(ghost.value("ghost_03", "x"), "") << "a missing track sends an empty ghost";
    }
}

TEST(BackendScene, WithTheOfflineClientTheStatusStaysAuthenticatingAndRequestsChangeNothing) {
    test::WorkingFolder folder(test::TempPath("backend-offline-scene"));
    test::ToolSceneRunner runner("Backend");
    ASSERT_TRUE(runner.RunUntil([] { return Status() == "Authenticating"; }, 10.0)) << Status();
    NakamaTest* scene = Scene();
    // Whatever the field holds at the start is the reference, so the test doesn't depend on a
    // particular default name.
    const std::string name = scene->nameInput->GetText();
    scene->ReadUser();
    // A refused request has no event to wait for, so the scene gets half a second of frames in
    // which a wrong change could show.
    runner.Seconds(0.5);
    EXPECT_EQ(scene->nameInput->GetText(), name);
    EXPECT_EQ(Status(), "Authenticating");
    EXPECT_EQ(NakamaTest::StatusText(3), "Full Initialized");
    EXPECT_EQ(NakamaTest::StatusText(42), "") << "an unknown status leaves the label as it was";
}

}  // namespace
}  // namespace sv
