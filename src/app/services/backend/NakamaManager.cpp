/*
 * Keeps a login session with a Nakama game server and sends the backend's remote calls over it.
 * ServerCreateClient must run first, on the main thread: it stores the configuration, creates the
 * request adapter and loads the last token. ServerLogin then reuses that token or asks for a new
 * session, and ServerQuery sends calls with it. `_mutex` guards the session, token and
 * configuration and is released before any request, while requests go through the adapter, which
 * refuses to send without a pinned server key.
 */
#include "app/services/backend/NakamaManager.h"

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <thread>

#include "data/save/StringCipher.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/services/HttpClient.h"

namespace sv {

namespace {

constexpr const char* kAdapterObjectName = "[Nakama]";
constexpr const char* kAdapterObjectPath = "/[Nakama]";
/// Characters of the per-install id left readable in the log.
constexpr std::size_t kVisibleIdCharacters = 4;
/// The latest expiry a token may name, seconds since 1970: far beyond any real one, and exact as a double.
constexpr std::int64_t kMaxExpireTime = std::int64_t{1} << 52;

// Holds a default id, which matches no running thread, until ServerCreateClient sets it. Before
// that, WebRequestAdapterCustomized::Instance refuses to create the adapter.
std::thread::id& MainThreadId() {
    static std::thread::id id;
    return id;
}

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first, so 0x3F is written "3F".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

// The reverse of Hex, taking either case: "0A1f" gives the bytes 0x0A and 0x1F, while "0A1" fails
// for its odd length. After a false result, `bytes` may hold the pairs read before the bad one and
// must not be used.
bool FromHex(const std::string& text, std::vector<unsigned char>& bytes) {
    if (text.empty() || text.size() % 2 != 0) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = digit(text[i]);
        int lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

/// Base64url without padding, as in web tokens, to bytes; empty on a fault.
std::string DecodeBase64Url(std::string text) {
    // Web tokens swap two characters of the standard alphabet and drop the padding; both are put
    // back before decoding, so "_-8" becomes "/+8=".
    for (char& c : text) {
        if (c == '-') c = '+';
        if (c == '_') c = '/';
    }
    while (text.size() % 4 != 0) text += '=';
    try {
        return StringCipher::Base64Decode(text);
    } catch (const std::exception&) {
        return {};
    }
}

/// Replaces every occurrence of `secret` in `text` (a host name in an error line).
std::string Scrub(std::string text, const std::string& secret, const std::string& replacement) {
    // An empty search text would match at every position, so the loop would never end.
    if (secret.empty()) return text;
    // The search resumes after the inserted text, so a replacement that itself contains the secret
    // cannot cause an endless loop.
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + replacement.size())) {
        text.replace(at, secret.size(), replacement);
    }
    return text;
}

// The name is appended to a URL path, so characters such as '/' or '?' must not get in:
// "client_new_user" passes, "client/new" does not.
bool IsCallName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](unsigned char c) { return std::islower(c) || std::isdigit(c) || c == '_'; });
}

}  // namespace

// --- Session --------------------------------------------------------------------------------------------------------

std::shared_ptr<ServerSession> ServerSession::Restore(const std::string& authToken) {
    // A token has the form header.claims.signature. Only the middle part, between the first two
    // dots, is read here, and only for its expiry; the token itself is kept whole for later
    // requests.
    std::size_t first = authToken.find('.');
    std::size_t second = first == std::string::npos ? first : authToken.find('.', first + 1);
    if (second == std::string::npos) return nullptr;
    std::string claims = DecodeBase64Url(authToken.substr(first + 1, second - first - 1));
    // With exceptions switched off, unreadable text gives a discarded value, which fails the
    // is_object test below. That also covers the empty string from a failed decode.
    nlohmann::json j = nlohmann::json::parse(claims, nullptr, false);
    if (!j.is_object() || !j.contains("exp") || !j["exp"].is_number()) return nullptr;
    // An expiry outside the 64-bit seconds (or not finite) is no time at all: converting it would be undefined.
    const nlohmann::json& exp = j["exp"];
    std::int64_t expireTime = 0;
    // The parser stores non-negative whole numbers as unsigned, so the integer branch below sees
    // negative ones, which count as long expired. A fraction is cut off: 1700000000.5 becomes
    // 1700000000.
    if (exp.is_number_unsigned()) {
        if (exp.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxExpireTime)) return nullptr;
        expireTime = static_cast<std::int64_t>(exp.get<std::uint64_t>());
    } else if (exp.is_number_integer()) {
        expireTime = exp.get<std::int64_t>();
    } else {
        double seconds = exp.get<double>();
        if (!std::isfinite(seconds) || std::fabs(seconds) > static_cast<double>(kMaxExpireTime)) return nullptr;
        expireTime = static_cast<std::int64_t>(seconds);
    }
    auto session = std::make_shared<ServerSession>();
    session->_authToken = authToken;
    session->_expireTime = expireTime;
    return session;
}

bool ServerSession::IsExpired() const {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // A token counts as expired from the very second it names.
    return _expireTime <= now.count();
}

// --- Certificate pin ------------------------------------------------------------------------------------------------

std::string AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY() {
    return Settings::Current().Get<std::string>("backend.publicKey", "");
}

// Compares the certificate's public key bits with the pinned hex text, ignoring case. Without a
// pin or a certificate the answer is false, so a missing setting rejects servers instead of
// admitting them.
bool AcceptAllCertificatesSignedWithASpecificKeyPublicKey::ValidateCertificate(
    const std::vector<std::uint8_t>& certificateData) const {
    std::string pinned = PUB_KEY();
    if (pinned.empty() || certificateData.empty()) return false;
    // d2i_X509 moves the pointer it is given, so it gets a copy of the data pointer. The
    // certificate it returns belongs to this function and is freed below, after the key bits
    // inside it have been compared.
    const unsigned char* p = certificateData.data();
    X509* certificate = d2i_X509(nullptr, &p, static_cast<long>(certificateData.size()));
    if (!certificate) return false;
    const ASN1_BIT_STRING* key = X509_get0_pubkey_bitstr(certificate);
    bool accepted = key && Lower(Hex(key->data, static_cast<std::size_t>(key->length))) == Lower(pinned);
    X509_free(certificate);
    return accepted;
}

// Converts the pinned key to the form libcurl expects: "sha256//" and the Base64 of a SHA-256
// hash. libcurl hashes the key together with its algorithm header, while the setting holds the
// bare RSA key, so the key is parsed and written out again in the wrapped form. Faults give an
// empty string, which SendAsync takes as no usable pin.
std::string AcceptAllCertificatesSignedWithASpecificKeyPublicKey::CurlPin(const std::string& publicKeyHex) {
    std::vector<unsigned char> bare;
    if (!FromHex(publicKeyHex, bare)) return {};
    const unsigned char* p = bare.data();
    EVP_PKEY* key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(bare.size()));
    if (!key) return {};
    // Parsing stops at the end of the key, so bytes left over mean that the setting is not exactly
    // one key, and it is refused.
    bool whole = p == bare.data() + bare.size();
    unsigned char* wrapped = nullptr;
    // Given a null pointer, i2d_PUBKEY allocates the buffer itself; it must be released with
    // OPENSSL_free.
    int length = whole ? i2d_PUBKEY(key, &wrapped) : -1;
    EVP_PKEY_free(key);
    if (length <= 0) return {};
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(wrapped, static_cast<std::size_t>(length), digest);
    OPENSSL_free(wrapped);
    return "sha256//" +
           StringCipher::Base64Encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

// --- Adapter --------------------------------------------------------------------------------------------------------

std::mutex WebRequestAdapterCustomized::Lock;

namespace {
// Both Instance and OnDestroy hold `Lock` while they use this slot; new code must do the same.
Ref<WebRequestAdapterCustomized>& AdapterSlot() {
    static Ref<WebRequestAdapterCustomized> adapter;
    return adapter;
}
}  // namespace

// Returns the one adapter, creating it on first use. `Lock` stays held throughout, so nothing
// called from here may destroy an adapter on the same thread: OnDestroy takes the same lock.
WebRequestAdapterCustomized& WebRequestAdapterCustomized::Instance() {
    std::lock_guard lock(Lock);
    if (WebRequestAdapterCustomized* adapter = AdapterSlot().Get()) return *adapter;
    // Scene objects are made on the main thread only; a worker finds the adapter made at the client's creation.
    if (std::this_thread::get_id() != MainThreadId()) {
        throw ApiResponseException("the server connection is not set up");
    }
    // An object left from earlier is reused, so there is never a second holder beside it.
    GameObject* holder = GameObject::Find(kAdapterObjectPath);
    if (!holder) holder = &GameObject::Create(kAdapterObjectName);
    auto* adapter = holder->GetComponent<WebRequestAdapterCustomized>();
    if (!adapter) adapter = &holder->AddComponent<WebRequestAdapterCustomized>();
    GameObject::DontDestroyOnLoad(*holder);
    AdapterSlot() = Ref<WebRequestAdapterCustomized>(adapter);
    return *adapter;
}

void WebRequestAdapterCustomized::OnDestroy() {
    std::lock_guard lock(Lock);
    // Only the current adapter empties the slot; the end of an older one must not remove its
    // successor.
    if (AdapterSlot().Get() == this) AdapterSlot().Reset();
}

// Settles method, headers and body without sending anything. Methods match in any case, those
// other than POST, PUT and DELETE become GET, and a body is kept only for POST and PUT.
WebRequestAdapterCustomized::Request WebRequestAdapterCustomized::BuildRequest(
    const std::string& method, const std::string& uri, const std::vector<std::pair<std::string, std::string>>& headers,
    const std::string& body, int timeout) {
    Request request;
    std::string upper = Lower(method);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper == "POST" || upper == "PUT") {
        request.method = upper;
        request.body = body;
        request.hasUploadBody = true;
    } else if (upper == "DELETE") {
        request.method = "DELETE";
    } else {
        request.method = "GET";
    }
    request.uri = uri;
    // Header names are compared without case, so a caller's "content-type" replaces the JSON
    // default set below instead of adding a second header. That is why the default has to be set
    // first.
    auto set = [&](const std::string& name, const std::string& value) {
        auto same = [&](const auto& h) { return Lower(h.first) == Lower(name); };
        auto it = std::find_if(request.headers.begin(), request.headers.end(), same);
        if (it != request.headers.end()) {
            it->second = value;
        } else {
            request.headers.emplace_back(name, value);
        }
    };
    set("Content-Type", "application/json");
    for (const auto& [name, value] : headers) set(name, value);
    request.timeout = timeout;
    return request;
}

// Returns the reply's body directly, so the calling thread waits for the server. Every failure
// handled here leaves as an ApiResponseException: no usable pin, no answer, or a status of 400 and
// above.
std::string WebRequestAdapterCustomized::SendAsync(const std::string& method, const std::string& uri,
                                                   const std::vector<std::pair<std::string, std::string>>& headers,
                                                   const std::string& body, int timeout) {
    Request built = BuildRequest(method, uri, headers, body, timeout);
    HttpRequest request;
    request.method = built.method;
    request.url = built.uri;
    request.headers = built.headers;
    request.body = built.body;
    request.timeoutSeconds = static_cast<float>(built.timeout);
    // The pin replaces the chain checks; without a usable pin no server is trusted.
    request.pinnedPublicKey = AcceptAllCertificatesSignedWithASpecificKeyPublicKey::CurlPin(
        AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY());
    if (request.pinnedPublicKey.empty()) throw ApiResponseException("no server key is pinned: no server is trusted");

    HttpResponse response = HttpClient::Send(request);
    if (!response.answered) {
        std::string host = Settings::Current().Get<std::string>("backend.host", "");
        // The error text may name the host, which is replaced because the message goes to the log.
        throw ApiResponseException(Scrub(response.error, host, "the server"));
    }
    if (response.statusCode >= 400) throw ErrorOfReply(response.statusCode, response.body);
    return response.body;
}

// Picks the most telling text available: "error", then "message", then the bare status. With
// status 404, {"message":"gone","code":5} gives "gone" and code 5, while {} gives "HTTP error 404"
// and code -1. A body that is not a JSON object becomes the message as it stands.
ApiResponseException WebRequestAdapterCustomized::ErrorOfReply(long statusCode, const std::string& body) {
    if (body.empty()) return ApiResponseException("Empty downloadhanler text");
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return ApiResponseException(body);
    std::string message = "HTTP error " + std::to_string(statusCode);
    if (j.contains("error") && j["error"].is_string()) {
        message = j["error"].get<std::string>();
    } else if (j.contains("message") && j["message"].is_string()) {
        message = j["message"].get<std::string>();
    }
    long code = j.contains("code") && j["code"].is_number_integer() ? j["code"].get<long>() : -1;
    return ApiResponseException(statusCode, message, code);
}

// --- Client ---------------------------------------------------------------------------------------------------------

std::string NakamaManager::MaskedId(const std::string& id) {
    // An id this short would be shown in full, so it is masked entirely. A 36-character id gives
    // 32 stars and its last four characters.
    if (id.size() <= kVisibleIdCharacters) return std::string(id.size(), '*');
    return std::string(id.size() - kVisibleIdCharacters, '*') + id.substr(id.size() - kVisibleIdCharacters);
}

void NakamaManager::ServerCreateClient(const DBServerConfig& config) {
    // Must come before Instance(), which creates the adapter only on the thread recorded here.
    MainThreadId() = std::this_thread::get_id();
    WebRequestAdapterCustomized::Instance();
    std::lock_guard lock(_mutex);
    _config = config;
    _hasClient = true;
    // The token is read here and cached, so that a login on another thread does not have to touch
    // the preferences.
    _lastAuthToken = PlayerPrefs::GetString(SESSION_KEY, "");
}

std::string NakamaManager::BaseUrl() const {
    // Takes the lock itself, so callers must have released `_mutex`.
    std::lock_guard lock(_mutex);
    return std::string(_config.secured ? "https" : "http") + "://" + _config.host + ":" + std::to_string(_config.port);
}

// Tells whether a session is held, even an expired one; IsSessionAlive also checks the time.
bool NakamaManager::IsValidSession() const {
    std::lock_guard lock(_mutex);
    return _session != nullptr;
}

bool NakamaManager::IsSessionAlive() const {
    std::lock_guard lock(_mutex);
    return _session && !_session->IsExpired();
}

void NakamaManager::Clear() {
    DBManager::Clear();
    PlayerPrefs::DeleteKey(SESSION_KEY);
}

// Rebuilds a session from the stored token without contacting the server. Null for an empty,
// unreadable or expired token, and ServerLogin then asks for a new session.
std::shared_ptr<ServerSession> NakamaManager::RestoreSession(const std::string& authToken) {
    if (!CheckMinStatusLevel(DBManagerStatus::Authenticating) || authToken.empty()) return nullptr;
    std::shared_ptr<ServerSession> session = ServerSession::Restore(authToken);
    if (!session) {
        Log::Warning("NakamaManager: the stored session cannot be read");
        return nullptr;
    }
    if (session->IsExpired()) return nullptr;
    Log::Info("NakamaManager: session has been restored");
    return session;
}

std::shared_ptr<ServerSession> NakamaManager::NewSession() {
    if (!CheckMinStatusLevel(DBManagerStatus::Authenticating)) return nullptr;
    std::string serverKey;
    {
        // The key is copied under the lock, which ends with this block: BaseUrl below takes
        // `_mutex` again, and the request must not hold up other threads.
        std::lock_guard lock(_mutex);
        if (!_hasClient) return nullptr;
        serverKey = _config.serverKey;
    }
    try {
        // HTTP basic authentication with the server key as user name and an empty password, so the
        // colon must stay: "abc" is sent as the Base64 of "abc:", "YWJjOg==".
        std::string basic = "Basic " + StringCipher::Base64Encode(serverKey + ":");
        // The per-install id is the whole login, and create=true lets the server open an account
        // for an id it does not know yet.
        nlohmann::json body = {{"id", uuid()}};
        std::string reply = WebRequestAdapterCustomized::Instance().SendAsync(
            "POST", BaseUrl() + "/v2/account/authenticate/custom?create=true", {{"Authorization", basic}}, body.dump(),
            kRequestTimeoutSeconds);
        std::shared_ptr<ServerSession> session = SessionOfLoginReply(reply);
        if (!session) throw ApiResponseException("the server's login reply holds no session");
        Log::Info("NakamaManager: new session has been created");
        return session;
    } catch (const ApiResponseException& e) {
        Log::Warning("NakamaManager: {}", e.what());
        return nullptr;
    }
}

std::shared_ptr<ServerSession> NakamaManager::SessionOfLoginReply(const std::string& body) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("token") || !j["token"].is_string()) return nullptr;
    return ServerSession::Restore(j["token"].get<std::string>());
}

// Unpacks a reply whose payload is JSON inside a JSON string, hence the two parses.
// {"payload":"{\"msg\":\"ok\"}"} gives OK with the inner object. A payload with a "query_error"
// gives status Error and fills `queryError`: the server answered, but refused the call. A
// malformed reply throws instead.
DBRawReply NakamaManager::ReadCallReply(const std::string& body, std::string& queryError) {
    queryError.clear();
    nlohmann::json envelope = nlohmann::json::parse(body, nullptr, false);
    if (!envelope.is_object()) throw ApiResponseException("the reply is not a JSON object");
    auto payloadText = envelope.find("payload");
    if (payloadText == envelope.end() || !payloadText->is_string() || payloadText->get<std::string>().empty()) {
        throw ApiResponseException("the reply has no payload");
    }
    nlohmann::json payload = nlohmann::json::parse(payloadText->get<std::string>(), nullptr, false);
    if (!payload.is_object()) throw ApiResponseException("the reply's payload is not an object");
    DBError error = DBError::FromJson(payload);
    if (!error.query_error.empty()) {
        queryError = error.query_error;
        return {DBResponseStatus::Error, {}};
    }
    return {DBResponseStatus::OK, std::move(payload)};
}

bool NakamaManager::ServerLogin() {
    if (!CheckMinStatusLevel(DBManagerStatus::Authenticating)) return false;
    // Logins run one at a time. A second caller waits here, then finds the first one's session
    // below and returns without another request. `_loginMutex` is taken before `_mutex`, and that
    // order must hold everywhere to avoid a deadlock.
    std::lock_guard login(_loginMutex);
    std::string lastToken;
    {
        std::lock_guard lock(_mutex);
        if (_session && !_session->IsExpired()) {
            Log::Info("NakamaManager: already logged");
            return true;
        }
        lastToken = _lastAuthToken;
    }
    std::shared_ptr<ServerSession> session = RestoreSession(lastToken);
    if (!session) session = NewSession();
    if (session) {
        Log::Info("NakamaManager: session established");
        std::string token = session->authToken();
        // Preferences are written on the main thread, so the write is queued. The token is
        // captured by value because this function may have returned by then.
        MainThread::Post(ObjectId{}, [token] { PlayerPrefs::SetString(SESSION_KEY, token); });
        std::lock_guard lock(_mutex);
        _lastAuthToken = token;
    } else {
        Log::Warning("NakamaManager: Could not establish a session");
    }
    std::lock_guard lock(_mutex);
    // Also runs after a failed login, where it replaces an expired session with null so that
    // IsValidSession reports the failure.
    _session = session;
    return session != nullptr;
}

DBRawReply NakamaManager::ServerQuery(const DBQuery& dbQuery) {
    // Built outside the try block because the handler below logs it too.
    std::string json = dbQuery.serializableQuery.dump();
    try {
        std::shared_ptr<ServerSession> session;
        {
            std::lock_guard lock(_mutex);
            // A shared copy keeps the session alive during the request, even if a login on another
            // thread replaces it meanwhile.
            session = _session;
        }
        if (!session) throw ApiResponseException("no session");
        // Checked before the name becomes part of the URL.
        if (!IsCallName(dbQuery.method)) throw ApiResponseException("not a remote call name: " + dbQuery.method);
        // The payload travels as one JSON string.
        std::string reply = WebRequestAdapterCustomized::Instance().SendAsync(
            "POST", BaseUrl() + "/v2/rpc/" + dbQuery.method, {{"Authorization", "Bearer " + session->authToken()}},
            nlohmann::json(json).dump(), kRequestTimeoutSeconds);
        std::string queryError;
        // A refusal by the server comes back as a normal answer with status Error and is only
        // logged. The handler below is for calls that got no usable reply.
        DBRawReply answer = ReadCallReply(reply, queryError);
        if (!queryError.empty()) Log::Info("NakamaManager: Query error: {}", queryError);
        return answer;
    } catch (const std::exception& e) {
        // The query names the player by the per-install id, which is also the login credential.
        Log::Warning("Error ServerQuery:\n{}", e.what());
        // The id is masked throughout the logged query, leaving its last four characters to tell
        // installs apart.
        Log::Warning("QUERY:\n{}", Scrub(json, uuid(), MaskedId(uuid())));
        Log::Warning("NakamaManager: Query error: Unexpected error");
        return {DBResponseStatus::Error, {}};
    }
}

}  // namespace sv
