/*
 * Keeps the single backend client and carries its start-up and queries between the main thread and
 * workers. Initialize climbs the status ladder through login and, for a new install, registration;
 * a failure drops it back to NotInitialized so that it can be tried again. Each query checks that
 * status and logs in on a worker before the subclass's remote call. Work in flight holds a shared
 * pointer to its client, so replacing the single client does not destroy one still in use.
 */
#include "app/services/backend/DBManager.h"

#include "data/save/InstallId.h"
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

constexpr const char* kNewUserName = "Noname";
constexpr const char* kNewUserCountry = "Unknown";

}  // namespace

DBManager& DBManager::instance() {
    std::shared_ptr<DBManager>& slot = Slot();
    // Clients must be owned by a shared_ptr, since the login and the queries call
    // shared_from_this.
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
    bool created = false;
    _uuid = InstallId::GetOrCreate(UUID_KEY, &created);
    // Marks the install as unregistered. Initialize tests only whether the key exists, not its
    // value.
    if (created) PlayerPrefs::SetString(NEWUSER_KEY, "T");
}

// The next client constructed finds no id, makes a new one and sets the registration mark again.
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
                // An exception counts as a failed login, so Initialize still gets its answer and
                // can reset the status.
                Log::Warning("DBManager: login failed: {}", e.what());
                return false;
            }
        },
        std::move(done));
}

void DBManager::Initialize(std::function<void(DBManagerStatus)> callback) {
    // Any status other than NotInitialized means a start-up is running or done, so a second call
    // does not log in twice.
    if (status() != DBManagerStatus::NotInitialized) {
        if (callback) callback(status());
        return;
    }
    const Settings& settings = Settings::Current();
    // This runs again on every retry after a failed start, so a subclass must accept repeated
    // calls.
    ServerCreateClient(DBServerConfig(true, settings.Get<std::string>("backend.host", ""),
                                      settings.Get<int>("backend.port", kDefaultPort),
                                      settings.Get<std::string>("backend.serverKey", "")));
    // Set before the login starts, so that another Initialize made while it runs returns early.
    SetStatus(DBManagerStatus::Authenticating);
    std::shared_ptr<DBManager> self = shared_from_this();
    ServerLoginAsync([self, callback](bool loggedIn) {
        if (!loggedIn) {
            self->SetStatus(DBManagerStatus::NotInitialized);
            if (callback) callback(DBManagerStatus::NotInitialized);
            return;
        }
        // Raised before the registration is sent, because QueryOnWorker compares the status with
        // the level the query requires.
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
                // The mark goes only after an OK reply; a failed registration keeps it and is
                // repeated by the next Initialize.
                PlayerPrefs::DeleteKey(NEWUSER_KEY);
            } else {
                self->SetStatus(DBManagerStatus::NotInitialized);
            }
            if (callback) callback(self->status());
        });
    });
}

DBRawReply DBManager::QueryOnWorker(const DBQuery& dbQuery) {
    // The status is read when the worker runs the query, not when the caller issued it.
    if (!CheckMinStatusLevel(dbQuery.minStatusLevel)) {
        Log::Info("DBManager: QueryError: Query cannot be done with current manager status: {} (required {})",
                  ToString(status()), ToString(dbQuery.minStatusLevel));
        return {DBResponseStatus::QueryCannotBeDoneWithCurrentManagerStatus, {}};
    }
    // Each query logs in for itself rather than relying on the start-up login; a false result
    // stops it before the remote call.
    if (!ServerLogin()) {
        Log::Info("DBManager: QueryError: Not Logged");
        return {DBResponseStatus::NotLogged, {}};
    }
    return ServerQuery(dbQuery);
}

void DBManager::RunQuery(const DBQuery& dbQuery, std::function<void(DBRawReply)> then, const Object* owner) {
    std::shared_ptr<DBManager> self = shared_from_this();
    // Only the owner's id travels with the work, as the owner may be destroyed before the reply
    // arrives.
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
            // Reached only after an exception; the caller then gets Error with an empty payload.
            return DBRawReply{DBResponseStatus::Error, {}};
        },
        std::move(then));
}

}  // namespace sv
