// libFuzzer entry: any bytes as each reply the game server's client reads: a login reply with its signed token, a
// remote call's reply with the records inside its payload and the recordings inside those, and an HTTP error body.
// Every reader must answer or refuse with its own error; anything else escaping, or an answer that contradicts
// itself, is a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "app/services/backend/DBRecords.h"
#include "app/services/backend/DBUtil.h"
#include "app/services/backend/NakamaManager.h"
#include "data/progress/CupConfig.h"
#include "race/ghosts/RaceRecord.h"

namespace {

/// A recording read from a ghost's text must write and read back the same.
void CheckRecording(const std::string& text) {
    std::shared_ptr<sv::RaceRecord> record = sv::DBUtil::RaceRecordFromBase64String(text);
    if (!record) return;
    if (record->ticks.empty()) std::abort();
    std::shared_ptr<sv::RaceRecord> again =
        sv::DBUtil::RaceRecordFromBase64String(sv::DBUtil::RaceRecordToBase64String(*record));
    if (!again || !(*again == *record)) std::abort();
}

void CheckLogin(const std::string& body) {
    std::shared_ptr<sv::ServerSession> session = sv::NakamaManager::SessionOfLoginReply(body);
    if (!session) return;
    std::shared_ptr<sv::ServerSession> restored = sv::ServerSession::Restore(session->authToken());
    if (!restored || restored->expireTime() != session->expireTime()) std::abort();
}

void CheckCall(const std::string& body) {
    std::string queryError;
    sv::DBRawReply reply;
    try {
        reply = sv::NakamaManager::ReadCallReply(body, queryError);
    } catch (const sv::ApiResponseException&) {
        return;
    }
    if (reply.status == sv::DBResponseStatus::Error) {
        if (queryError.empty()) std::abort();
        return;
    }
    if (reply.status != sv::DBResponseStatus::OK || !queryError.empty() || !reply.payload.is_object()) std::abort();
    sv::DBSuccess::FromJson(reply.payload);
    sv::DBUserObject::FromJson(reply.payload);
    for (const sv::DBGhost& ghost : sv::DBGhostList::FromJson(reply.payload).ghosts) {
        CheckRecording(ghost.ghost_01);
        CheckRecording(ghost.ghost_02);
        CheckRecording(ghost.ghost_03);
    }
}

void CheckErrorBody(const std::string& body) {
    constexpr long kStatus = 401;
    sv::ApiResponseException error = sv::WebRequestAdapterCustomized::ErrorOfReply(kStatus, body);
    bool jsonObject = nlohmann::json::parse(body, nullptr, false).is_object();
    if (body.empty()) {
        if (std::strcmp(error.what(), "Empty downloadhanler text") != 0) std::abort();
    } else if (jsonObject) {
        // The server's error: its status always, its message and code where the body has them.
        if (error.statusCode != kStatus) std::abort();
    } else if (error.statusCode != -1 || std::strcmp(error.what(), body.c_str()) != 0) {
        std::abort();  // Anything else is passed on as the raw body.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    CheckLogin(body);
    CheckCall(body);
    CheckErrorBody(body);
    // The input as a bare token, as restored from the preferences.
    if (std::shared_ptr<sv::ServerSession> session = sv::ServerSession::Restore(body)) {
        if (session->authToken() != body) std::abort();
    }
    return 0;
}
