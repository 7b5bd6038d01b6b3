#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/backend/DBManager.h"
#include "engine/scene/Component.h"

namespace sv {

/// An error of the game server's API: a message, and for an HTTP error status its code and the server's code.
class ApiResponseException : public std::runtime_error {
public:
    explicit ApiResponseException(const std::string& message) : std::runtime_error(message) {}
    ApiResponseException(long statusCode_, const std::string& message, long grpcStatusCode_)
        : std::runtime_error(message), statusCode(statusCode_), grpcStatusCode(grpcStatusCode_) {}
    long statusCode = -1;
    long grpcStatusCode = -1;
};

/// A login of the game server: its token (a signed web token) and when it expires.
class ServerSession {
public:
    /// The session of a token, or null when the token cannot be read or names no expiry.
    static std::shared_ptr<ServerSession> Restore(const std::string& authToken);
    const std::string& authToken() const { return _authToken; }
    std::int64_t expireTime() const { return _expireTime; }  ///< Seconds since 1970, UTC.
    bool IsExpired() const;

private:
    std::string _authToken;
    std::int64_t _expireTime = 0;
};

/// Accepts a server exactly when its certificate carries the pinned RSA key, whatever else the certificate says.
/// The pin is the bare key (the DER RSAPublicKey, 270 bytes for 2048 bits) as hexadecimal text, a setting.
class AcceptAllCertificatesSignedWithASpecificKeyPublicKey {
public:
    /// The pinned key: the setting "backend.publicKey".
    static std::string PUB_KEY();

    /// Whether the DER certificate's public key, as hexadecimal text, equals `PUB_KEY` ignoring case.
    bool ValidateCertificate(const std::vector<std::uint8_t>& certificateData) const;
    /// The pin in libcurl's form (the SHA-256 of the key wrapped as SubjectPublicKeyInfo); empty when the pinned
    /// key is missing or not an RSA key, so that nothing is accepted.
    static std::string CurlPin(const std::string& publicKeyHex);
};

/// The HTTP adapter of the game server's client: builds each request, sends it and turns HTTP failures into
/// `ApiResponseException`. It lives on the scene object "[Nakama]", made on the main thread and kept across loads.
class WebRequestAdapterCustomized : public Component {
public:
    struct Request {
        std::string method;
        std::string uri;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        int timeout = 0;  ///< Seconds.
        bool hasUploadBody = false;
    };

    /// The single adapter, made on first use. Only the main thread may make it; elsewhere it must exist already.
    static WebRequestAdapterCustomized& Instance();
    /// One exchange, blocking (worker threads); the response text or an ApiResponseException.
    std::string SendAsync(const std::string& method, const std::string& uri,
                          const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body,
                          int timeout);
    static Request BuildRequest(const std::string& method, const std::string& uri,
                                const std::vector<std::pair<std::string, std::string>>& headers,
                                const std::string& body, int timeout);
    /// The API error that an HTTP error status with `body` stands for: the server's "error" and "code" members of a
    /// JSON body, the raw body otherwise.
    static ApiResponseException ErrorOfReply(long statusCode, const std::string& body);

    void OnDestroy() override;

private:
    static std::mutex Lock;
};

/// The live backend client over the game server's HTTP API: a custom-id login whose token is kept across runs,
/// and each query as one remote procedure call whose payload is the query's JSON.
class NakamaManager : public DBManager {
public:
    static constexpr const char* SESSION_KEY = "nakama.session";
    static constexpr int kRequestTimeoutSeconds = 10;

    NakamaManager() = default;

    bool IsValidSession() const override;
    bool IsSessionAlive() const override;
    void Clear() override;

    /// The per-install id with all but its last four characters hidden, for the log.
    static std::string MaskedId(const std::string& id);

    // Readers of the server's replies, apart from the transport. They take the body as received and throw nothing
    // but ApiResponseException.
    /// The session of a login reply `{"token": <signed web token with "exp">}`; null when it holds none.
    static std::shared_ptr<ServerSession> SessionOfLoginReply(const std::string& body);
    /// A remote call's reply `{"payload": "<JSON object as text>"}`: OK with the object, or Error with the
    /// server's `query_error` in `queryError`. Throws for a reply that is not that.
    static DBRawReply ReadCallReply(const std::string& body, std::string& queryError);

protected:
    void ServerCreateClient(const DBServerConfig& config) override;
    bool ServerLogin() override;
    DBRawReply ServerQuery(const DBQuery& dbQuery) override;

private:
    std::shared_ptr<ServerSession> NewSession();
    std::shared_ptr<ServerSession> RestoreSession(const std::string& authToken);
    std::string BaseUrl() const;

    // Shared between the main thread and the query workers.
    mutable std::mutex _mutex;
    DBServerConfig _config;
    bool _hasClient = false;
    std::shared_ptr<ServerSession> _session;
    std::string _lastAuthToken;
    std::mutex _loginMutex;  ///< One login at a time.
};

}  // namespace sv
