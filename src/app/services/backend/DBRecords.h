/*
 * Defines the data that passes between the game and its backend: one class per request, one record
 * per reply, and the envelopes around them. A request derives from DBSerializableQuery, names its
 * remote call and minimum status, and becomes a DBQuery through GetQuery. The answer comes back as
 * a DBResponse, which pairs a status with a reply record built by that record's FromJson.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/progress/CupConfig.h"

namespace sv {

/// How far the backend client has got; a call is allowed when the status is at least the call's minimum.
enum class DBManagerStatus : int { NotInitialized = 0, Authenticating = 1, CheckingUser = 2, FullInitialized = 3 };
// The outcome of one call. Only OK comes with a record filled from the server's reply; callers
// test for it before they read dbObject().
enum class DBResponseStatus : int { QueryCannotBeDoneWithCurrentManagerStatus = 0, NotLogged = 1, OK = 2, Error = 3 };

// Both overloads return string literals, which live as long as the program and must not be freed.
const char* ToString(DBManagerStatus status);
const char* ToString(DBResponseStatus status);

// Where the server is and how to reach it. `secured` picks https over http, and `serverKey` is
// what the client presents when it asks for a new session.
struct DBServerConfig {
    bool secured = false;
    std::string host;
    int port = 0;
    std::string serverKey;

    DBServerConfig() = default;
    DBServerConfig(bool secured_, std::string host_, int port_, std::string serverKey_)
        : secured(secured_), host(std::move(host_)), port(port_), serverKey(std::move(serverKey_)) {}
};

// Declared ahead because GetQuery returns it by value while its full definition follows below.
struct DBQuery;

/// A request payload: its fields, in declaration order, are the members of one flat JSON object.
class DBSerializableQuery {
public:
    virtual ~DBSerializableQuery() = default;
    virtual std::string GetMethodName() const = 0;
    // The strictest status is the default, so a new request waits for full initialisation unless
    // it overrides this.
    virtual DBManagerStatus GetMinStatusLevel() const { return DBManagerStatus::FullInitialized; }
    virtual nlohmann::ordered_json ToJson() const = 0;
    DBQuery GetQuery() const;
};

// A request cut loose from its class: the sender needs only the call name, the status to compare
// against and the JSON, and never sees which payload class made it.
struct DBQuery {
    std::string method;
    DBManagerStatus minStatusLevel = DBManagerStatus::FullInitialized;
    nlohmann::ordered_json serializableQuery;  ///< The payload, as written when the query was made.
};

// T must be default-constructible, since a response without a reply still holds an empty T. The
// default status is Error, so a response nobody filled in cannot pass for a success.
template <class T>
class DBResponse {
public:
    DBResponse() = default;
    DBResponse(DBResponseStatus status, T dbObject) : _status(status), _dbObject(std::move(dbObject)) {}
    DBResponseStatus status() const { return _status; }
    const T& dbObject() const { return _dbObject; }

private:
    DBResponseStatus _status = DBResponseStatus::Error;
    T _dbObject{};
};

/// A reply record, read leniently: missing keys leave the field empty or 0, unknown keys are ignored.
class DBSerializableObject {
public:
    virtual ~DBSerializableObject() = default;
};

class NewUserQuery : public DBSerializableQuery {
public:
    // Public fields may still be changed after construction, but only until GetQuery is called.
    std::string uuid, name, country_code;
    NewUserQuery(std::string uuid_, std::string name_, std::string countryCode)
        : uuid(std::move(uuid_)), name(std::move(name_)), country_code(std::move(countryCode)) {}
    // Call names end up in the request's URL, and NakamaManager sends only those made of
    // lower-case letters, digits and underscores.
    std::string GetMethodName() const override { return "client_new_user"; }
    // Lowered from the default because a player is registered while the client is still checking
    // the user, before FullInitialized is reached. With the default, this call would be refused at
    // that stage.
    DBManagerStatus GetMinStatusLevel() const override { return DBManagerStatus::CheckingUser; }
    nlohmann::ordered_json ToJson() const override;
};

class GetUserQuery : public DBSerializableQuery {
public:
    std::string uuid;
    explicit GetUserQuery(std::string uuid_) : uuid(std::move(uuid_)) {}
    std::string GetMethodName() const override { return "client_get_user"; }
    nlohmann::ordered_json ToJson() const override;
};

class UpdateUserQuery : public DBSerializableQuery {
public:
    std::string uuid, name, country_code, photo;
    UpdateUserQuery(std::string uuid_, std::string name_, std::string countryCode, std::string photo_)
        : uuid(std::move(uuid_)),
          name(std::move(name_)),
          country_code(std::move(countryCode)),
          photo(std::move(photo_)) {}
    std::string GetMethodName() const override { return "client_update_user"; }
    nlohmann::ordered_json ToJson() const override;
};

class NewGhostQuery : public DBSerializableQuery {
public:
    std::string user_id, cup_id;
    std::string ghost_01;
    // Recordings and times go in pairs, one pair per race. A cup with fewer than three races
    // leaves the later pairs as empty text and 0.
    float time_01 = 0.0f;
    std::string ghost_02;
    float time_02 = 0.0f;
    std::string ghost_03;
    float time_03 = 0.0f;
    std::string car_model, car_skin, car_wheels;
    int car_pr = 0;
    int game_version = 0;
    int cup_version = 0;

    // The last three arguments are all plain ints, so the compiler will not notice if the car's
    // rating, the game version and the cup version change places.
    NewGhostQuery(std::string userId, std::string cupId, std::string ghost01, float time01, std::string ghost02,
                  float time02, std::string ghost03, float time03, std::string carModel, std::string carSkin,
                  std::string carWheels, int carPr, int gameVersion, int cupVersion);
    std::string GetMethodName() const override { return "client_new_ghost"; }
    nlohmann::ordered_json ToJson() const override;
};

class GetGhostsQuery : public DBSerializableQuery {
public:
    std::string cup_id;
    int cup_version = 0;
    // The performance-rating window that limits which ghosts are asked for; GhostBackend passes 0
    // and 1000.
    int min_pr = 0;
    int max_pr = 0;
    GetGhostsQuery(std::string cupId, int cupVersion, int minPr, int maxPr)
        : cup_id(std::move(cupId)), cup_version(cupVersion), min_pr(minPr), max_pr(maxPr) {}
    std::string GetMethodName() const override { return "client_get_ghosts"; }
    nlohmann::ordered_json ToJson() const override;
};

struct DBError : DBSerializableObject {
    std::string query_error;
    static DBError FromJson(const nlohmann::json& j);
};

struct DBSuccess : DBSerializableObject {
    std::string msg;
    static DBSuccess FromJson(const nlohmann::json& j);
};

struct DBUserObject : DBSerializableObject {
    std::string uuid, name, country_code, photo;
    static DBUserObject FromJson(const nlohmann::json& j);
};

/// The ghosts of a cup. Each is the cup hand-over's ghost record (`DBGhost`), which keeps what a ghost cup uses.
struct DBGhostList : DBSerializableObject {
    // In the order of the reply, with entries that are not objects left out.
    std::vector<DBGhost> ghosts;
    static DBGhostList FromJson(const nlohmann::json& j);
};

}  // namespace sv
