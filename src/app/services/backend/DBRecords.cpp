/*
 * Turns the backend's request payloads into JSON and its replies into plain records. On the way
 * out, GetQuery bundles a payload's call name, minimum status and JSON into one DBQuery. On the
 * way back, the FromJson functions start from an empty record and fill it through the two Read
 * helpers, so a missing or mistyped key leaves a default instead of failing. The key strings are
 * the wire format: renaming one here breaks the exchange with the server.
 */
#include "app/services/backend/DBRecords.h"

#include <cmath>

namespace sv {

namespace {

// Leaves the field untouched when the key is absent or holds another type, so a null where text is
// expected counts as absent. On a value that is not an object, find also gives end(), so callers
// need not check j first.
void Read(const nlohmann::json& j, const char* key, std::string& field) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) field = it->get<std::string>();
}

void Read(const nlohmann::json& j, const char* key, float& field) {
    auto it = j.find(key);
    // Integers pass this test as well, so both 61 and 61.5 are read as times.
    if (it != j.end() && it->is_number()) {
        double value = it->get<double>();
        // A time the game could not use stays 0, as an absent one does.
        if (std::isfinite(value)) field = static_cast<float>(value);
    }
}

}  // namespace

// The switch has no default, so a compiler can warn when a new status lacks its case. The last
// return serves a number cast to the enum that names no status.
const char* ToString(DBManagerStatus status) {
    switch (status) {
        case DBManagerStatus::NotInitialized: return "NotInitialized";
        case DBManagerStatus::Authenticating: return "Authenticating";
        case DBManagerStatus::CheckingUser: return "CheckingUser";
        case DBManagerStatus::FullInitialized: return "FullInitialized";
    }
    return "Unknown";
}

const char* ToString(DBResponseStatus status) {
    switch (status) {
        case DBResponseStatus::QueryCannotBeDoneWithCurrentManagerStatus:
            return "QueryCannotBeDoneWithCurrentManagerStatus";
        case DBResponseStatus::NotLogged: return "NotLogged";
        case DBResponseStatus::OK: return "OK";
        case DBResponseStatus::Error: return "Error";
    }
    return "Unknown";
}

// Works for each payload class through its overrides. The result keeps no link to this object, so
// a payload may be a local that is gone before the query is sent.
DBQuery DBSerializableQuery::GetQuery() const {
    DBQuery query;
    query.method = GetMethodName();
    query.minStatusLevel = GetMinStatusLevel();
    query.serializableQuery = ToJson();
    return query;
}

// ordered_json keeps the members in the order listed, where plain json would sort them by key:
// "a", "b" and "c" give {"uuid":"a","name":"b","country_code":"c"}.
nlohmann::ordered_json NewUserQuery::ToJson() const {
    return {{"uuid", uuid}, {"name", name}, {"country_code", country_code}};
}

nlohmann::ordered_json GetUserQuery::ToJson() const {
    return {{"uuid", uuid}};
}

nlohmann::ordered_json UpdateUserQuery::ToJson() const {
    return {{"uuid", uuid}, {"name", name}, {"country_code", country_code}, {"photo", photo}};
}

NewGhostQuery::NewGhostQuery(std::string userId, std::string cupId, std::string ghost01, float time01,
                             std::string ghost02, float time02, std::string ghost03, float time03, std::string carModel,
                             std::string carSkin, std::string carWheels, int carPr, int gameVersion, int cupVersion)
    : user_id(std::move(userId)),
      cup_id(std::move(cupId)),
      ghost_01(std::move(ghost01)),
      time_01(time01),
      ghost_02(std::move(ghost02)),
      time_02(time02),
      ghost_03(std::move(ghost03)),
      time_03(time03),
      car_model(std::move(carModel)),
      car_skin(std::move(carSkin)),
      car_wheels(std::move(carWheels)),
      car_pr(carPr),
      game_version(gameVersion),
      cup_version(cupVersion) {}

nlohmann::ordered_json NewGhostQuery::ToJson() const {
    return {{"user_id", user_id},           {"cup_id", cup_id},          {"ghost_01", ghost_01},
            {"time_01", time_01},           {"ghost_02", ghost_02},      {"time_02", time_02},
            {"ghost_03", ghost_03},         {"time_03", time_03},        {"car_model", car_model},
            {"car_skin", car_skin},         {"car_wheels", car_wheels},  {"car_pr", car_pr},
            {"game_version", game_version}, {"cup_version", cup_version}};
}

nlohmann::ordered_json GetGhostsQuery::ToJson() const {
    return {{"cup_id", cup_id}, {"cup_version", cup_version}, {"min_pr", min_pr}, {"max_pr", max_pr}};
}

DBError DBError::FromJson(const nlohmann::json& j) {
    DBError r;
    Read(j, "query_error", r.query_error);
    return r;
}

DBSuccess DBSuccess::FromJson(const nlohmann::json& j) {
    DBSuccess r;
    Read(j, "msg", r.msg);
    return r;
}

DBUserObject DBUserObject::FromJson(const nlohmann::json& j) {
    DBUserObject r;
    Read(j, "uuid", r.uuid);
    Read(j, "name", r.name);
    Read(j, "country_code", r.country_code);
    Read(j, "photo", r.photo);
    return r;
}

// A reply without a "ghosts" array gives an empty list, just as a cup without ghosts does, so
// callers cannot tell the two apart.
DBGhostList DBGhostList::FromJson(const nlohmann::json& j) {
    DBGhostList r;
    auto it = j.find("ghosts");
    if (it == j.end() || !it->is_array()) return r;
    for (const nlohmann::json& g : *it) {
        // Skips a bad entry without losing the rest: [{"name":"A","time_01":61.5}, 7] gives one
        // ghost, whose other fields keep their defaults.
        if (!g.is_object()) continue;
        DBGhost ghost;
        Read(g, "name", ghost.name);
        Read(g, "country_code", ghost.country_code);
        Read(g, "photo", ghost.photo);
        Read(g, "car_model", ghost.car_model);
        Read(g, "car_skin", ghost.car_skin);
        Read(g, "car_wheels", ghost.car_wheels);
        Read(g, "ghost_01", ghost.ghost_01);
        Read(g, "time_01", ghost.time_01);
        Read(g, "ghost_02", ghost.ghost_02);
        Read(g, "time_02", ghost.time_02);
        Read(g, "ghost_03", ghost.ghost_03);
        Read(g, "time_03", ghost.time_03);
        r.ghosts.push_back(std::move(ghost));
    }
    return r;
}

}  // namespace sv
