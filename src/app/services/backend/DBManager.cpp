#include "app/services/backend/DBManager.h"

#include <openssl/rand.h>

#include <array>
#include <random>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"

namespace sv {

namespace {

std::shared_ptr<DBManager>& Slot() {
    static std::shared_ptr<DBManager> client;
    return client;
}

/// A random identity: 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
std::string NewIdentity() {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        std::random_device device;
        for (auto& byte : b) byte = static_cast<unsigned char>(device());
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string hex;
    for (unsigned char c : b) hex += fmt::format("{:02x}", c);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

constexpr const char* kNewUserName = "Noname";
constexpr const char* kNewUserCountry = "Unknown";

}  // namespace

DBManager& DBManager::instance() {
    std::shared_ptr<DBManager>& slot = Slot();
    if (!slot) slot = std::shared_ptr<DBManager>(new DBManagerDummy());
    return *slot;
}

void DBManager::SetInstance(std::shared_ptr<DBManager> client) {
    Slot() = std::move(client);
}

void DBManager::ResetInstance() {
    Slot().reset();
}

DBManager::DBManager() {
    _uuid = PlayerPrefs::GetString(UUID_KEY, "");
    if (_uuid.empty()) {
        _uuid = NewIdentity();
        PlayerPrefs::SetString(UUID_KEY, _uuid);
        PlayerPrefs::SetString(NEWUSER_KEY, "T");
    }
}

void DBManager::Clear() {
    PlayerPrefs::DeleteKey(UUID_KEY);
    PlayerPrefs::DeleteKey(NEWUSER_KEY);
}

void DBManager::ServerLoginAsync(std::function<void(bool)> done) {
    std::shared_ptr<DBManager> self = shared_from_this();
    MainThread::RunWorker(
        ObjectId{},
        [self] {
            try {
                return self->ServerLogin();
            } catch (const std::exception& e) {
                Log::Warning("DBManager: login failed: {}", e.what());
                return false;
            }
        },
        std::move(done));
}

void DBManager::Initialize(std::function<void(DBManagerStatus)> callback) {
    if (status() != DBManagerStatus::NotInitialized) {
        if (callback) callback(status());
        return;
    }
    const Settings& settings = Settings::Current();
    ServerCreateClient(DBServerConfig(true, settings.Get<std::string>("backend.host", ""),
                                      settings.Get<int>("backend.port", kDefaultPort),
                                      settings.Get<std::string>("backend.serverKey", "")));
    SetStatus(DBManagerStatus::Authenticating);
    std::shared_ptr<DBManager> self = shared_from_this();
    ServerLoginAsync([self, callback](bool loggedIn) {
        if (!loggedIn) {
            self->SetStatus(DBManagerStatus::NotInitialized);
            if (callback) callback(DBManagerStatus::NotInitialized);
            return;
        }
        self->SetStatus(DBManagerStatus::CheckingUser);
        if (!PlayerPrefs::HasKey(NEWUSER_KEY)) {
            self->SetStatus(DBManagerStatus::FullInitialized);
            if (callback) callback(DBManagerStatus::FullInitialized);
            return;
        }
        NewUserQuery registration(self->uuid(), kNewUserName, kNewUserCountry);
        self->Query<DBSuccess>(registration.GetQuery(), [self, callback](DBResponse<DBSuccess> reply) {
            if (reply.status() == DBResponseStatus::OK) {
                Log::Info("{}", reply.dbObject().msg);
                self->SetStatus(DBManagerStatus::FullInitialized);
                PlayerPrefs::DeleteKey(NEWUSER_KEY);
            } else {
                self->SetStatus(DBManagerStatus::NotInitialized);
            }
            if (callback) callback(self->status());
        });
    });
}

DBRawReply DBManager::QueryOnWorker(const DBQuery& dbQuery) {
    if (!CheckMinStatusLevel(dbQuery.minStatusLevel)) {
        Log::Info("DBManager: QueryError: Query cannot be done with current manager status: {} (required {})",
                  ToString(status()), ToString(dbQuery.minStatusLevel));
        return {DBResponseStatus::QueryCannotBeDoneWithCurrentManagerStatus, {}};
    }
    if (!ServerLogin()) {
        Log::Info("DBManager: QueryError: Not Logged");
        return {DBResponseStatus::NotLogged, {}};
    }
    return ServerQuery(dbQuery);
}

void DBManager::RunQuery(const DBQuery& dbQuery, std::function<void(DBRawReply)> then, const Object* owner) {
    std::shared_ptr<DBManager> self = shared_from_this();
    ObjectId ownerId = owner ? owner->Id() : ObjectId{};
    MainThread::RunWorker(
        ownerId,
        [self, dbQuery] {
            // Whatever fails here, the caller is answered: a menu waiting for ghosts must never wait for ever.
            try {
                return self->QueryOnWorker(dbQuery);
            } catch (const std::exception& e) {
                Log::Warning("DBManager: query {} failed: {}", dbQuery.method, e.what());
            } catch (...) {
                Log::Warning("DBManager: query {} failed", dbQuery.method);
            }
            return DBRawReply{DBResponseStatus::Error, {}};
        },
        std::move(then));
}

}  // namespace sv
