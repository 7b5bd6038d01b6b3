#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/services/backend/DBRecords.h"
#include "engine/scene/Object.h"

namespace sv {

/// What the transport answers to one remote call: a status and, for OK, the reply's JSON object.
struct DBRawReply {
    DBResponseStatus status = DBResponseStatus::Error;
    nlohmann::json payload = nlohmann::json::object();
};

/// The backend client: the per-install identity, the start-up, the status ladder that gates every call and the one
/// generic Query, which runs its status check, login and remote call on a worker and always answers on the main
/// thread. The transport is the subclass's. The factory makes the offline client.
class DBManager : public std::enable_shared_from_this<DBManager> {
public:
    static constexpr const char* UUID_KEY = "dbmanager.uuid";
    static constexpr const char* NEWUSER_KEY = "dbmanager.newuser";
    /// The port of the game server unless the setting "backend.port" says otherwise.
    static constexpr int kDefaultPort = 10001;

    /// The single client, made as the offline `DBManagerDummy` on first use (main thread).
    static DBManager& instance();
    /// Makes `client` the single client (tests and tools that speak to a server).
    static void SetInstance(std::shared_ptr<DBManager> client);
    /// Forgets the client (a fresh process); queries in flight finish on the one they started with.
    static void ResetInstance();

    virtual ~DBManager() = default;

    DBManagerStatus status() const { return _status.load(); }
    const std::string& uuid() const { return _uuid; }

    /// The start-up: login, then the new-player registration once. `callback` (may be empty) gets the status
    /// reached; a start-up already under way or done answers at once with the current status.
    void Initialize(std::function<void(DBManagerStatus)> callback);

    /// Runs one remote call. `callback` (may be empty) runs on the main thread exactly once, whatever happens,
    /// unless `owner` is given and gone by then. Call on the main thread.
    template <class T>
    void Query(const DBQuery& dbQuery, std::function<void(DBResponse<T>)> callback, const Object* owner = nullptr) {
        RunQuery(
            dbQuery,
            [callback = std::move(callback)](DBRawReply reply) {
                if (!callback) return;
                if (reply.status == DBResponseStatus::OK) {
                    callback(DBResponse<T>(reply.status, T::FromJson(reply.payload)));
                } else {
                    callback(DBResponse<T>(reply.status, T{}));
                }
            },
            owner);
    }

    bool CheckMinStatusLevel(DBManagerStatus minStatusLevel) const {
        return static_cast<int>(status()) >= static_cast<int>(minStatusLevel);
    }

    virtual bool IsValidSession() const = 0;
    virtual bool IsSessionAlive() const = 0;
    /// Deletes the stored identity and registration flag; the identity in memory stays until the next start.
    virtual void Clear();

protected:
    /// Reads the identity from the preferences, or makes and stores a new one (main thread).
    DBManager();

    virtual void ServerCreateClient(const DBServerConfig& config) = 0;
    /// The login, blocking, on a worker thread.
    virtual bool ServerLogin() = 0;
    /// The start-up's login: `done` runs on the main thread with the result, or never.
    virtual void ServerLoginAsync(std::function<void(bool)> done);
    /// One remote call, blocking, on a worker thread; may throw (the query answers Error then).
    virtual DBRawReply ServerQuery(const DBQuery& dbQuery) = 0;

    void SetStatus(DBManagerStatus status) { _status.store(status); }

private:
    void RunQuery(const DBQuery& dbQuery, std::function<void(DBRawReply)> then, const Object* owner);
    DBRawReply QueryOnWorker(const DBQuery& dbQuery);

    std::atomic<DBManagerStatus> _status = DBManagerStatus::NotInitialized;
    std::string _uuid;
};

/// The offline client: it never logs in, so the status stays Authenticating after start-up and every call is
/// refused at once. Its pending login holds no thread.
class DBManagerDummy : public DBManager {
public:
    bool IsValidSession() const override { return false; }
    bool IsSessionAlive() const override { return false; }

protected:
    void ServerCreateClient(const DBServerConfig&) override {}
    /// Never reached: with the status held at Authenticating every call is refused before its login.
    bool ServerLogin() override { return false; }
    /// A login that never starts and so never answers.
    void ServerLoginAsync(std::function<void(bool)>) override {}
    DBRawReply ServerQuery(const DBQuery&) override { return {DBResponseStatus::NotLogged, {}}; }
};

}  // namespace sv
