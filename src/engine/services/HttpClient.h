#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sv {

/// One HTTP exchange to make. Only what the game's services need: a method, headers, a body and a time limit.
struct HttpRequest {
    std::string method = "GET";  ///< "GET", "POST", "PUT" or "DELETE".
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    float timeoutSeconds = 10.0f;
    /// The server's key as libcurl pins it: "sha256//" and the Base64 digest of its SubjectPublicKeyInfo. When set,
    /// the pin replaces the certificate chain and name checks; empty keeps the system's chain checks.
    std::string pinnedPublicKey;
};

struct HttpResponse {
    /// False when no HTTP answer came (no connection, TLS refused, timeout); `error` says why.
    bool answered = false;
    long statusCode = 0;
    std::string body;
    std::string error;
};

/// Blocking HTTP over libcurl. Safe to call from any thread (each call has its own handle); workers call it, never
/// the main thread.
class HttpClient {
public:
    static HttpResponse Send(const HttpRequest& request);
};

}  // namespace sv
