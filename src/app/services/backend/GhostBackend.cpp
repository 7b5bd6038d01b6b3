/*
 * Fetches other players' ghosts for a cup and uploads the local player's recordings after one.
 * Both directions build a query, hand it to DBManager and deal with the answer in a callback.
 * Fetched ghosts become a CupConfig through reader functions that decode their texts; uploaded
 * recordings are taken out of NavigationManager, encoded and sent with the car's details.
 */
#include "app/services/backend/GhostBackend.h"

#include "app/boot/NavigationManager.h"
#include "app/services/backend/DBManager.h"
#include "app/services/backend/DBUtil.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "engine/platform/Log.h"
#include "race/ghosts/RaceRecord.h"

namespace sv {

namespace {
/// A cup has at most three races, each with one recording.
constexpr std::size_t kMaxGhostRaces = 3;
}  // namespace

void GhostBackend::RequestGhostCup(const CupData& cup, std::function<void(std::shared_ptr<CupConfig>)> onReady,
                                   std::function<void()> onError, const Object* owner) {
    // The callback keeps this bare pointer and uses it when the reply arrives, so `cup` must
    // outlive the request; a temporary would leave it dangling.
    const CupData* cupData = &cup;
    GetGhostsQuery query(cup.ident, cup.version, kMinPR, kMaxPR);
    DBManager::instance().Query<DBGhostList>(
        query.GetQuery(),
        [cupData, onReady = std::move(onReady), onError = std::move(onError)](DBResponse<DBGhostList> reply) {
            // Refusals, a missing login and server errors all end here, so the caller has one
            // failure path.
            if (reply.status() != DBResponseStatus::OK) {
                if (onError) onError();
                return;
            }
            // CupConfig gets its decoding through these two functions, which answer null for text
            // they cannot read.
            GhostReaders readers;
            readers.readRecording = [](const std::string& text) { return DBUtil::RaceRecordFromBase64String(text); };
            readers.readPhoto = [](const std::string& text) -> std::shared_ptr<const Sprite> {
                return DBUtil::SpriteFromBase64String(text);
            };
            auto config = std::make_shared<CupConfig>(cupData, reply.dbObject().ghosts, readers);
            if (onReady) onReady(std::move(config));
        },
        owner);
}

void GhostBackend::UploadCupGhosts() {
    NavigationManager& navigation = NavigationManager::instance();
    // A copy, so clearing the manager's list on the next line leaves these records alive. Clearing
    // comes before the checks so that recordings which cannot be sent are not offered again with a
    // later cup.
    std::vector<std::shared_ptr<RaceRecord>> records = navigation.raceRecords();
    navigation.ClearRaceRecords();
    const std::shared_ptr<CupConfig>& cup = navigation.cupConfig();
    std::shared_ptr<PlayerConfig> local = cup ? cup->GetLocalPlayer() : nullptr;
    if (!cup || !cup->data() || !local || !local->carStats || records.empty() || records.size() > kMaxGhostRaces) {
        return;
    }
    // Slots without a race stay empty and 0, as the call takes three pairs: two races of 61.5 and
    // 63 seconds send times 61.5, 63 and 0.
    std::string texts[kMaxGhostRaces];
    float times[kMaxGhostRaces] = {0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < records.size(); ++i) {
        // One missing recording drops the whole offer, since nothing has been sent yet.
        if (!records[i]) return;
        texts[i] = DBUtil::RaceRecordToBase64String(*records[i]);
        times[i] = records[i]->raceTime;
    }
    CarStats& car = *local->carStats;
    const InventoryData* inventory = InventoryData::instance();
    // Without a loaded inventory the upload still goes out, with version 0.
    int gameVersion = inventory ? inventory->game.version : 0;
    NewGhostQuery query(DBManager::instance().uuid(), cup->data()->ident, texts[0], times[0], texts[1], times[1],
                        texts[2], times[2], car.carIdent, car.selectedSkinIdent, car.selectedWheelsIdent,
                        car.GetCurrentPerformance(), gameVersion, cup->data()->version);
    DBManager::instance().Query<DBSuccess>(query.GetQuery(), [](DBResponse<DBSuccess> reply) {
        if (reply.status() == DBResponseStatus::OK) Log::Info("{}", reply.dbObject().msg);
    });
}

}  // namespace sv
