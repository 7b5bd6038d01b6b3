// The backend client: the offline factory client, the per-install identity, and the live client against a TLS game
// server on loopback: login and session reuse, the pinned key, error replies, a dead server and what is logged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <thread>

#include "TestGameServer.h"
#include "TestSupport.h"
#include "app/services/backend/DBManager.h"
#include "app/services/backend/DBUtil.h"
#include "app/services/backend/NakamaManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Graphic.h"
#include "race/ghosts/Gzip.h"
#include "race/ghosts/RaceRecord.h"

namespace sv {
namespace {

/// Collects the log's lines while it lives.
class LogLines {
public:
    // The view passed to the sink is copied into a string, so the stored lines don't depend on the
    // caller's buffer. The mutex lets a line arrive from another thread while a test is searching.
    LogLines() {
        _sink = Log::AddSink([this](LogLevel, std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
    }
    // The sink holds a pointer to this object, so it must go before the members do; left
    // registered, the next log line would write into a destroyed vector.
    ~LogLines() { Log::RemoveSink(_sink); }
    bool Contains(const std::string& text) {
        std::lock_guard lock(_mutex);
        for (const std::string& line : _lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int Count(const std::string& text) {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (const std::string& line : _lines) n += line.find(text) != std::string::npos;
        return n;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    int _sink = 0;
};

// Gives each test its own preferences file and no client. The tests call UseServer first, then
// Live, then StartUp, so that the settings already name the loopback server when the client logs
// in; after that Ask sends one query and waits for its reply.
class BackendTest : public ::testing::Test {
protected:
    // The preferences are moved to a scratch file and emptied before the client is reset, because
    // a client takes its identity and session from them. Leftovers of an earlier run would
    // otherwise look like an existing installation.
    void SetUp() override {
        std::filesystem::create_directories(folder);
        PlayerPrefs::UseFile(folder / "prefs.json");
        PlayerPrefs::DeleteAll();
        DBManager::ResetInstance();
    }
    // The client is dropped while its settings and preferences file are still in place, and the
    // folder is deleted last, once the preferences no longer point into it.
    void TearDown() override {
        DBManager::ResetInstance();
        Settings::SetCurrent(Settings());
        PlayerPrefs::UseFile({});
        std::filesystem::remove_all(folder);
    }
    // An empty key or pin stands for the server's own right value, so a caller spells out just the
    // part it wants wrong. To test a pin that really is empty, the settings must be set directly,
    // as the certificate test does.
    void UseServer(const test::TestGameServer& server, std::string key = "", std::string pin = "") {
        nlohmann::json settings = {{"backend",
                                    {{"host", "127.0.0.1"},
                                     {"port", server.port()},
                                     {"serverKey", key.empty() ? server.serverKey : key},
                                     {"publicKey", pin.empty() ? server.PublicKeyHex() : pin}}}};
        Settings::SetCurrent(Settings(settings));
    }
    // Installs the live client as the one DBManager::instance() returns. The shared instance keeps
    // it alive, so a test may ignore the returned pointer.
    std::shared_ptr<NakamaManager> Live() {
        auto client = std::make_shared<NakamaManager>();
        DBManager::SetInstance(client);
        return client;
    }
    /// Runs frames (which run what workers hand back) until `done` or `seconds` of wall time.
    bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
        // The limit is counted in real time, since the server answers over a real socket, while
        // each pass feeds the engine 0.02 s. With the 2 ms sleep, simulated time can run up to ten
        // times as fast as real time.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Frame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more frame runs after the condition holds, so that work queued by the very callback
        // that met it gets its turn before the test goes on.
        engine.Frame(0.02);
        return true;
    }
    // A start-up that never answers also returns NotInitialized, the same value as a refused
    // login. The expectation on Pump is what tells the two apart.
    DBManagerStatus StartUp() {
        std::optional<DBManagerStatus> reached;
        DBManager::instance().Initialize([&](DBManagerStatus s) { reached = s; });
        EXPECT_TRUE(Pump([&] { return reached.has_value(); }));
        return reached.value_or(DBManagerStatus::NotInitialized);
    }
    template <class T>
    DBResponse<T> Ask(const DBSerializableQuery& query) {
        // The optional separates "no reply yet" from a reply that happens to equal a default
        // response. After a timeout the expectation has failed already, and the default response
        // just lets the test run on.
        std::optional<DBResponse<T>> reply;
        DBManager::instance().Query<T>(query.GetQuery(), [&](DBResponse<T> r) { reply = r; });
        EXPECT_TRUE(Pump([&] { return reply.has_value(); })) << "every query is answered";
        return reply.value_or(DBResponse<T>());
    }

    std::filesystem::path folder = test::TempPath("backend-test");
    Engine engine;
};

TEST_F(BackendTest, TheFactoryClientNeverLogsInAndRefusesEveryCallAtOnce) {
    LogLines log;
    DBManager& client = DBManager::instance();
    // SetUp cleared the instance and nothing has been installed since, so this is the client that
    // DBManager makes by itself.
    ASSERT_NE(dynamic_cast<DBManagerDummy*>(&client), nullptr);
    bool calledBack = false;
    client.Initialize([&](DBManagerStatus) { calledBack = true; });
    EXPECT_EQ(client.status(), DBManagerStatus::Authenticating);
    // The query needs FullInitialized and the client is still at Authenticating, so it is turned
    // down on status alone and no server is needed here.
    DBResponse<DBGhostList> reply = Ask<DBGhostList>(GetGhostsQuery("cup_01", 1, 0, 1000));
    EXPECT_EQ(reply.status(), DBResponseStatus::QueryCannotBeDoneWithCurrentManagerStatus);
    EXPECT_TRUE(
        log.Contains("Query cannot be done with current manager status: Authenticating (required "
                     "FullInitialized)"));
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_FALSE(calledBack) << "the offline login never completes";
    EXPECT_EQ(client.status(), DBManagerStatus::Authenticating);
    bool second = false;
    // No frame runs between this call and the check, so the callback has to be made inside
    // Initialize itself.
    client.Initialize([&](DBManagerStatus s) { second = s == DBManagerStatus::Authenticating; });
    EXPECT_TRUE(second) << "a start-up under way answers at once with the current status";
}

TEST_F(BackendTest, AFreshInstallationStoresItsIdentityAndRegistersOnce) {
    test::TestGameServer server;
    UseServer(server);
    std::string identity;
    {
        // The scope ends the test's own reference to the first client. The ResetInstance below
        // then lets go of the shared one, so the second client can know its identity from the
        // preferences alone.
        auto client = Live();
        identity = client->uuid();
        EXPECT_EQ(identity.size(), 36u);
        EXPECT_TRUE(DBUtil::IsValidUUID(&identity));
        // The new-user mark is written as soon as the client is built, before any contact with the
        // server, and is gone once the start-up has registered the user. A mark left behind would
        // tell the next start to register again.
        EXPECT_EQ(PlayerPrefs::GetString(DBManager::NEWUSER_KEY), "T");
        EXPECT_EQ(StartUp(), DBManagerStatus::FullInitialized);
        EXPECT_EQ(server.Calls("client_new_user"), 1);
        EXPECT_EQ(server.LastLoginId(), identity) << "the login's custom id is the identity";
        EXPECT_FALSE(PlayerPrefs::HasKey(DBManager::NEWUSER_KEY));
        EXPECT_FALSE(PlayerPrefs::GetString(NakamaManager::SESSION_KEY).empty()) << "the token is kept";
    }
    struct stat info {};
    // The mask keeps the permission bits and drops the file type; 0600 means read and write for
    // the owner and nothing for group or others.
    ASSERT_EQ(::stat(PlayerPrefs::File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the token's file is readable by its owner only";

    DBManager::ResetInstance();
    // The same server goes on counting across both clients, so totals still at one prove that the
    // second start-up neither registered nor logged in again.
    auto again = Live();
    EXPECT_EQ(again->uuid(), identity);
    EXPECT_EQ(StartUp(), DBManagerStatus::FullInitialized);
    EXPECT_EQ(server.Calls("client_new_user"), 1) << "registered once";
    EXPECT_EQ(server.Logins(), 1) << "the stored, unexpired session was restored";
}

TEST_F(BackendTest, ALiveSessionIsReusedAndAnExpiredStoredOneIsReplaced) {
    test::TestGameServer server;
    UseServer(server);
    // The token ran out 60 seconds ago and is stored before the client is made, so the start-up
    // finds a session that is present but no longer usable.
    PlayerPrefs::SetString(NakamaManager::SESSION_KEY, test::TestGameServer::Token(test::TestGameServer::Now() - 60));
    LogLines log;
    Live();
    EXPECT_EQ(StartUp(), DBManagerStatus::FullInitialized);
    EXPECT_EQ(server.Logins(), 1) << "the expired token fell through to a new login";
    EXPECT_TRUE(log.Contains("NakamaManager: new session has been created"));
    EXPECT_TRUE(log.Contains("NakamaManager: session established"));
    // A query made after the start-up goes through the same session check, and the login count
    // below stays at one because the session is still good.
    EXPECT_EQ(Ask<DBUserObject>(GetUserQuery(DBManager::instance().uuid())).status(), DBResponseStatus::OK);
    EXPECT_TRUE(log.Contains("NakamaManager: already logged"));
    EXPECT_EQ(server.Logins(), 1);
}

TEST_F(BackendTest, GhostsGoUpAndComeBackThroughTheServer) {
    test::TestGameServer server;
    UseServer(server);
    Live();
    ASSERT_EQ(StartUp(), DBManagerStatus::FullInitialized);
    RaceRecord record;
    record.raceTime = 61.5f;
    for (int i = 0; i < 3; ++i) {
        RaceRecord::Tick tick;
        tick.timestamp = 0.1f * float(i);
        tick.pz = float(i);
        tick.qw = 1.0f;
        tick.gear = 1;
        record.ticks.push_back(tick);
    }
    std::string text = DBUtil::RaceRecordToBase64String(record);
    // The query has room for three races, each a recording text and a time. This cup has one race,
    // so the first pair is filled and the other two are empty text and zero.
    NewGhostQuery upload(DBManager::instance().uuid(), "cup_01", text, 61.5f, "", 0.0f, "", 0.0f, "car_a", "skin_a",
                         "wheels_a", 120, 1, 2);
    DBResponse<DBSuccess> stored = Ask<DBSuccess>(upload);
    ASSERT_EQ(stored.status(), DBResponseStatus::OK);
    EXPECT_EQ(stored.dbObject().msg, "Ghost stored");
    nlohmann::json sent = server.Ghosts("cup_01").at(0);
    // A field left out of the message would read as null here, and null equals neither an empty
    // text nor 0.0, so these checks also prove that the unused fields are really sent.
    EXPECT_EQ(sent["ghost_02"], "") << "a one-race cup sends empty texts for the missing races";
    EXPECT_EQ(sent["time_03"], 0.0);
    EXPECT_EQ(sent["car_pr"], 120);

    DBResponse<DBGhostList> ghosts = Ask<DBGhostList>(GetGhostsQuery("cup_01", 2, 0, 1000));
    ASSERT_EQ(ghosts.status(), DBResponseStatus::OK);
    // Stops the test on an empty list, which would make the access to the first element below
    // invalid.
    ASSERT_EQ(ghosts.dbObject().ghosts.size(), 1u);
    const DBGhost& ghost = ghosts.dbObject().ghosts[0];
    EXPECT_EQ(ghost.car_model, "car_a");
    EXPECT_FLOAT_EQ(ghost.time_01, 61.5f);
    // The recording has now been compressed, written as text, stored by the server, listed and
    // decoded again, so the comparison covers the whole way there and back.
    std::shared_ptr<RaceRecord> back = DBUtil::RaceRecordFromBase64String(ghost.ghost_01);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == record);
}

TEST_F(BackendTest, ServerErrorsEmptyPayloadsAndADeadServerAllAnswerError) {
    test::TestGameServer server;
    UseServer(server);
    Live();
    ASSERT_EQ(StartUp(), DBManagerStatus::FullInitialized);
    // Collecting starts after the start-up, so the messages found below come from the failing
    // queries and not from the login.
    LogLines log;
    server.replyWithQueryError = true;
    // The reply is Error and not the refusal for a wrong status, so a failed query leaves the
    // client initialised. That is why one client can serve all the failures in this test; each
    // switch is turned off before the next, to give each reply a single cause.
    EXPECT_EQ(Ask<DBSuccess>(GetUserQuery("x")).status(), DBResponseStatus::Error);
    EXPECT_TRUE(log.Contains("NakamaManager: Query error: the cup is closed"));
    server.replyWithQueryError = false;
    server.replyWithEmptyPayload = true;
    EXPECT_EQ(Ask<DBSuccess>(GetUserQuery("x")).status(), DBResponseStatus::Error) << "an empty payload is no reply";
    server.replyWithEmptyPayload = false;
    server.failCallsWithEmptyBody = true;
    EXPECT_EQ(Ask<DBSuccess>(GetUserQuery("x")).status(), DBResponseStatus::Error);
    EXPECT_TRUE(log.Contains("Empty downloadhanler text"));
    server.failCallsWithEmptyBody = false;

    std::string identity = DBManager::instance().uuid();
    server.Stop();
    // This query carries the identity in its own data, so a log line that printed the request as
    // it stands would be caught by the checks below.
    EXPECT_EQ(Ask<DBSuccess>(UpdateUserQuery(identity, "Ana", "ES", "")).status(), DBResponseStatus::Error);
    EXPECT_TRUE(log.Contains("Error ServerQuery:"));
    EXPECT_TRUE(log.Contains("NakamaManager: Query error: Unexpected error"));
    EXPECT_TRUE(log.Contains(NakamaManager::MaskedId(identity)));
    EXPECT_FALSE(log.Contains(identity)) << "the per-install id is the login credential: never logged";
    EXPECT_FALSE(log.Contains("127.0.0.1")) << "the host is never logged";
    EXPECT_FALSE(log.Contains(server.serverKey));
}

TEST_F(BackendTest, AWrongKeyOrPinFailsTheStartUp) {
    test::TestGameServer server;
    // Never contacted; it is here to supply a well-formed key that belongs to a different server.
    test::TestGameServer impostor;
    struct Case {
        const char* what;
        std::string key;
        std::string pin;
    };
    // In each case just one thing is wrong, because UseServer fills in the right value for an
    // empty field.
    for (const Case& c :
         {Case{"wrong server key", "wrongwordxx0000", ""},
          Case{"another server's key pinned", "", impostor.PublicKeyHex()}, Case{"no usable pin", "", "00"}}) {
        SCOPED_TRACE(c.what);
        // Each pass starts as a fresh installation: the client of the pass before is dropped and
        // its stored identity cleared before the new settings and client go in.
        DBManager::ResetInstance();
        PlayerPrefs::DeleteAll();
        UseServer(server, c.key, c.pin);
        LogLines log;
        Live();
        EXPECT_EQ(StartUp(), DBManagerStatus::NotInitialized);
        EXPECT_TRUE(log.Contains("NakamaManager: Could not establish a session"));
        // Without a session the status never reaches FullInitialized, so the query is refused by
        // the client and gives that status, not Error.
        EXPECT_EQ(Ask<DBSuccess>(GetUserQuery("x")).status(),
                  DBResponseStatus::QueryCannotBeDoneWithCurrentManagerStatus);
    }
    EXPECT_EQ(server.Logins(), 0);
}

TEST_F(BackendTest, TheCertificateCheckComparesTheBareKeyIgnoringCase) {
    test::TestGameServer server;
    test::TestGameServer other;
    // One checker serves all the cases below, although the pin changes in between: the pin is read
    // from the current settings at each check, not kept from construction.
    AcceptAllCertificatesSignedWithASpecificKeyPublicKey check;
    std::string lower = server.PublicKeyHex();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The 270 bytes are a 4-byte sequence header, a 4-byte integer header, 257 bytes of modulus
    // with its leading zero, and 5 bytes for the exponent; at two hex digits a byte that makes
    // 540. The wrapper naming the algorithm is not part of it.
    EXPECT_EQ(server.PublicKeyHex().size(), 540u) << "a 2048-bit RSA key with exponent 65537 is 270 bytes";
    Settings::SetCurrent(Settings(nlohmann::json{{"backend", {{"publicKey", lower}}}}));
    EXPECT_TRUE(check.ValidateCertificate(server.CertificateDer()));
    EXPECT_FALSE(check.ValidateCertificate(other.CertificateDer()));
    // Bytes that don't parse as a certificate are refused like a wrong key.
    EXPECT_FALSE(check.ValidateCertificate({1, 2, 3}));
    Settings::SetCurrent(Settings(nlohmann::json{{"backend", {{"publicKey", ""}}}}));
    EXPECT_FALSE(check.ValidateCertificate(server.CertificateDer())) << "an empty pin accepts nothing";
    EXPECT_EQ(AcceptAllCertificatesSignedWithASpecificKeyPublicKey::CurlPin(""), "");
    EXPECT_EQ(AcceptAllCertificatesSignedWithASpecificKeyPublicKey::CurlPin("zz"), "");
    // libcurl takes a pin as "sha256//" followed by the base64 of the hash. Searching backwards
    // from position 0 can match only at the start, so this is a prefix test; text that is empty or
    // not hex gives no pin at all, as above.
    EXPECT_EQ(AcceptAllCertificatesSignedWithASpecificKeyPublicKey::CurlPin(lower).rfind("sha256//", 0), 0u);
}

TEST_F(BackendTest, RequestsAreBuiltByMethodWithJsonContentAndLaterHeadersWinning) {
    using Adapter = WebRequestAdapterCustomized;
    // The caller's lower-case "content-type" replaces the default "Content-Type", so one header is
    // left. If names were compared by case, both would be sent.
    Adapter::Request post = Adapter::BuildRequest("post", "https://h/x", {{"content-type", "text/plain"}}, "{}", 7);
    EXPECT_EQ(post.method, "POST");
    EXPECT_TRUE(post.hasUploadBody);
    EXPECT_EQ(post.body, "{}");
    EXPECT_EQ(post.timeout, 7);
    ASSERT_EQ(post.headers.size(), 1u);
    EXPECT_EQ(post.headers[0].second, "text/plain");
    // A method the builder doesn't support falls back to GET and its body is dropped, instead of
    // being sent under its own name.
    Adapter::Request patch = Adapter::BuildRequest("PATCH", "https://h/x", {}, "{}", 7);
    EXPECT_EQ(patch.method, "GET");
    EXPECT_FALSE(patch.hasUploadBody);
    EXPECT_EQ(Adapter::BuildRequest("delete", "https://h/x", {}, "", 1).method, "DELETE");
    // Three headers go in, the default content type, "A" and "a", and two come out: the last two
    // are one name, and the later value wins.
    Adapter::Request plain = Adapter::BuildRequest("GET", "https://h/x", {{"A", "1"}, {"a", "2"}}, "", 1);
    ASSERT_EQ(plain.headers.size(), 2u);
    EXPECT_EQ(plain.headers[0], (std::pair<std::string, std::string>{"Content-Type", "application/json"}));
    EXPECT_EQ(plain.headers[1].second, "2");
}

TEST_F(BackendTest, TextFormsReadBackAndRefuseWhatTheyCannotRead) {
    Bitmap picture(64, 64);
    picture.Set(3, 5, {255, 0, 0, 255});
    std::string text = DBUtil::TextureToBase64String(picture);
    std::shared_ptr<Sprite> sprite = DBUtil::SpriteFromBase64String(text);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pixels.width, 64.0f);
    EXPECT_EQ(sprite->pixels.height, 64.0f);
    // The three texts fail at different points: nothing to decode, characters outside the base64
    // alphabet, and well-formed base64 whose bytes are neither a picture nor a recording.
    for (const char* bad : {"", "not base64!", "aGVsbG8gd29ybGQ="}) {
        EXPECT_EQ(DBUtil::SpriteFromBase64String(bad), nullptr) << bad;
        EXPECT_EQ(DBUtil::RaceRecordFromBase64String(bad), nullptr) << bad;
    }
    struct Case {
        const char* text;
        bool valid;
    };
    // Hyphens are required, while braces around the id and upper-case digits are accepted. The
    // check takes a pointer, so a missing id can be told from an empty one; both are invalid.
    for (Case c :
         {Case{"1b4e28ba-2fa1-11d2-883f-0016d3cca427", true}, Case{"{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}", true},
          Case{"1b4e28ba2fa111d2883f0016d3cca427", false}, Case{"", false}}) {
        std::string s = c.text;
        EXPECT_EQ(DBUtil::IsValidUUID(&s), c.valid) << c.text;
    }
    EXPECT_FALSE(DBUtil::IsValidUUID(nullptr));
}

TEST_F(BackendTest, CompressWritesTheSerialisersStreamInGzipAndDecompressReadsOnlyThat) {
    RaceRecord record;
    record.raceTime = 12.25f;
    record.raceStateResult = RaceRecord::RaceStateResult::CrossedLine;
    for (int i = 0; i < 4; ++i) {
        RaceRecord::Tick tick;
        tick.timestamp = 0.25f * float(i);
        tick.px = float(i) * 3.0f;
        tick.qw = 1.0f;
        tick.gear = 2;
        record.ticks.push_back(tick);
    }
    std::vector<std::uint8_t> bytes = DBUtil::Compress(record);
    // Guards the two reads below, which look for the fixed pair of bytes that opens a gzip member.
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x1f);
    EXPECT_EQ(bytes[1], 0x8b);
    std::string error;
    // The size limit bounds what a short input may expand to. On failure the result is empty and
    // the reason is in the error text.
    auto stream = Gzip::Decompress(bytes, DBUtil::kMaxDecodedBytes, error);
    ASSERT_TRUE(stream) << error;
    EXPECT_EQ(stream->front(), 0u) << "the stream opens with the serialiser's header record";
    EXPECT_EQ(stream->back(), 11u) << "and closes with its end record";
    std::shared_ptr<RaceRecord> back = DBUtil::Decompress(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == record);

    // A gzip member ends with a 4-byte checksum and a 4-byte length. Cutting four bytes leaves the
    // data and checksum whole and removes just the length, and that alone must be enough to refuse
    // it.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 4);
    EXPECT_EQ(DBUtil::Decompress(cut), nullptr) << "a gzip member cut short";
    EXPECT_EQ(DBUtil::Decompress(*stream), nullptr) << "the bare stream without its gzip";
    // The gzip layer is valid here, so the refusal has to come from the step that reads the
    // recording.
    EXPECT_EQ(DBUtil::Decompress(Gzip::Compress(std::vector<std::uint8_t>{1, 2, 3})), nullptr) << "not a recording";
    EXPECT_EQ(DBUtil::Decompress({}), nullptr);
}

}  // namespace
}  // namespace sv
