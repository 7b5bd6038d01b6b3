/*
 * Runs a small HTTPS server on a thread of its own inside the test process. The constructor
 * prepares the certificate, the TLS context and the listening socket before it starts the thread,
 * which then takes one connection at a time, reads one request, answers it and closes. A login
 * hands out a token that later remote calls must present, and public switches let a test replace
 * the replies to those calls. The test thread and the server thread share the stored state under
 * one mutex. Stop ends the thread before it frees what the thread uses.
 */
#pragma once

// A game server for tests: HTTPS on loopback with a key and certificate made when it starts (never stored), speaking
// the login and remote-call API that the live backend client uses, with an in-memory store of users and ghosts.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/save/StringCipher.h"

namespace sv::test {

// The server thread holds `this`, so the object has to stay where it was built; its mutex and
// atomics already rule out copies and moves.
class TestGameServer {
public:
    // Expected as the user name, with an empty password, in a login's Basic authorization. It is a
    // plain string read on the server thread, so change it only while no login is under way.
    std::string serverKey = "quorvenpash7358";
    // Zero or less yields tokens that are already expired when issued, since TokenValid wants an
    // expiry later than now.
    int tokenSeconds = 3600;  ///< Lifetime of the tokens it hands out.
    // Where several switches are on, the empty 500 wins over the empty payload, and that over the
    // query error. All of them act only after the token has been accepted.
    std::atomic<bool> replyWithQueryError = false;
    std::atomic<bool> replyWithEmptyPayload = false;
    std::atomic<bool> failCallsWithEmptyBody = false;  ///< Remote calls answer 500 with nothing in the body.

    TestGameServer() {
        // Each instance has a new key, so a pin taken from one server does not fit the next.
        _key = EVP_RSA_gen(2048);
        _certificate = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(_certificate), 1);
        // The validity window reaches an hour to either side of now, so a start time rounded to
        // the second cannot lie in the future.
        X509_gmtime_adj(X509_getm_notBefore(_certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(_certificate), 3600);
        X509_set_pubkey(_certificate, _key);
        X509_NAME* name = X509_get_subject_name(_certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("loopback"), -1, -1,
                                   0);
        // Issuer equals subject, which makes the certificate self-signed. The signature covers the
        // fields set above, so signing has to come last.
        X509_set_issuer_name(_certificate, name);
        X509_sign(_certificate, _key, EVP_sha256());
        _context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(_context, _certificate);
        SSL_CTX_use_PrivateKey(_context, _key);

        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, so parallel test runs do not collide;
        // getsockname below reads back the choice.
        address.sin_port = 0;
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, because Serve uses the context and the listener at once.
        _thread = std::thread([this] { Serve(); });
    }

    ~TestGameServer() { Stop(); }

    /// Closes the listener: later connections are refused, as by a dead server.
    void Stop() {
        // Only the first call does the work, so the destructor may follow an explicit Stop. The
        // flag is set before the socket is shut down, so that Serve finds it set when it next
        // checks its loop.
        if (_stopped.exchange(true)) return;
        ::shutdown(_listener, SHUT_RDWR);
        ::close(_listener);
        // Waits for a connection still being served, which needs the context freed just below.
        if (_thread.joinable()) _thread.join();
        SSL_CTX_free(_context);
        X509_free(_certificate);
        EVP_PKEY_free(_key);
    }

    int port() const { return _port; }
    /// The bare RSA key of the certificate as hexadecimal text: what the client pins.
    std::string PublicKeyHex() const {
        // The returned pointer belongs to the certificate, so it is not freed here, and the key
        // must be asked for before Stop frees the certificate.
        const ASN1_BIT_STRING* bits = X509_get0_pubkey_bitstr(_certificate);
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string hex;
        for (int i = 0; i < bits->length; ++i) {
            // High half first: the byte 0x3A becomes "3A".
            hex += kDigits[bits->data[i] >> 4];
            hex += kDigits[bits->data[i] & 0x0F];
        }
        return hex;
    }
    std::vector<std::uint8_t> CertificateDer() const {
        // A null pointer makes OpenSSL allocate the buffer, which is why it is released here after
        // the copy.
        unsigned char* der = nullptr;
        int length = i2d_X509(_certificate, &der);
        std::vector<std::uint8_t> bytes(der, der + length);
        OPENSSL_free(der);
        return bytes;
    }

    /// A web token with the given expiry, as the server signs them (the signature is not checked by clients).
    static std::string Token(std::int64_t expiresAt, const std::string& subject = "player") {
        // Turns plain Base64 into the URL form used in web tokens: two characters swapped and the
        // padding dropped.
        auto url = [](std::string text) {
            std::string b = StringCipher::Base64Encode(text);
            for (char& c : b) {
                if (c == '+') c = '-';
                if (c == '/') c = '_';
            }
            while (!b.empty() && b.back() == '=') b.pop_back();
            return b;
        };
        nlohmann::json claims = {{"uid", subject}, {"exp", expiresAt}};
        // The last part is constant, so two logins with the same id and expiry second get the same
        // token.
        return url(R"({"alg":"HS256","typ":"JWT"})") + "." + url(claims.dump()) + ".c2lnbmF0dXJl";
    }
    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // Counts accepted logins only; those refused with 401 or 400 leave it unchanged.
    int Logins() const { return _logins.load(); }
    int Calls(const std::string& name) {
        std::lock_guard lock(_mutex);
        // Indexing adds a zero entry for a name not called yet, so the answer is 0 and the method
        // cannot be const.
        return _calls[name];
    }
    // Returns a copy made under the lock, so a test can look through it while the server stores
    // more.
    std::vector<nlohmann::json> Ghosts(const std::string& cupId) {
        std::lock_guard lock(_mutex);
        return _ghosts[cupId];
    }
    void AddGhost(const std::string& cupId, nlohmann::json ghost) {
        std::lock_guard lock(_mutex);
        _ghosts[cupId].push_back(std::move(ghost));
    }
    std::string LastLoginId() {
        std::lock_guard lock(_mutex);
        return _lastLoginId;
    }

private:
    struct Reply {
        int status = 200;
        std::string body;
    };

    void Serve() {
        while (!_stopped.load()) {
            int client = ::accept(_listener, nullptr, nullptr);
            // Accept fails once Stop has shut the listener down, and this ends the thread.
            if (client < 0) return;
            SSL* ssl = SSL_new(_context);
            SSL_set_fd(ssl, client);
            // A failed handshake, such as a client rejecting the certificate, skips to the cleanup
            // and the loop goes on to the next client.
            if (SSL_accept(ssl) == 1) {
                std::string request;
                if (ReadRequest(ssl, request)) {
                    Reply reply = Handle(request);
                    std::string text = "HTTP/1.1 " + std::to_string(reply.status) +
                                       " X\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                       std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
                    SSL_write(ssl, text.data(), static_cast<int>(text.size()));
                }
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            ::close(client);
        }
    }

    // Collects data until the header's blank line and then as many body bytes as Content-Length
    // names. If the blank line starts at 200 and the length is 50, the body starts at 204 and
    // reading stops at 254 bytes.
    static bool ReadRequest(SSL* ssl, std::string& request) {
        char buffer[4096];
        std::size_t bodyStart = std::string::npos;
        std::size_t length = 0;
        for (;;) {
            if (bodyStart != std::string::npos && request.size() >= bodyStart + length) return true;
            int n = SSL_read(ssl, buffer, sizeof buffer);
            // A client that closes early still counts as read if its headers were complete;
            // otherwise no reply is sent.
            if (n <= 0) return bodyStart != std::string::npos;
            request.append(buffer, static_cast<std::size_t>(n));
            if (bodyStart == std::string::npos) {
                std::size_t end = request.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                bodyStart = end + 4;
                std::string head = request.substr(0, end);
                for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::size_t at = head.find("content-length:");
                // 15 is the length of "content-length:". Without that header the length stays 0
                // and the request ends with its headers.
                if (at != std::string::npos) length = std::stoul(head.substr(at + 15));
            }
        }
    }

    // `name` must be given in lower case, as it is sought in a lowered copy. The value is cut from
    // the original, since tokens and Base64 depend on case.
    static std::string Header(const std::string& request, const std::string& name) {
        std::string lower = request;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The leading line break ties the match to the start of a header line.
        std::size_t at = lower.find("\r\n" + name + ":");
        if (at == std::string::npos) return {};
        std::size_t start = at + 3 + name.size();
        std::size_t end = request.find("\r\n", start);
        std::string value = request.substr(start, end - start);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        return value;
    }

    static Reply Error(int status, const std::string& message, int code) {
        return {status, nlohmann::json{{"error", message}, {"message", message}, {"code", code}}.dump()};
    }

    bool TokenValid(const std::string& authorization) {
        if (authorization.rfind("Bearer ", 0) != 0) return false;
        std::string token = authorization.substr(7);
        // Takes the mutex itself, so callers must not hold it already.
        std::lock_guard lock(_mutex);
        auto it = _tokens.find(token);
        return it != _tokens.end() && it->second > Now();
    }

    Reply Handle(const std::string& request) {
        std::size_t lineEnd = request.find("\r\n");
        std::string line = request.substr(0, lineEnd);
        std::string body = request.substr(request.find("\r\n\r\n") + 4);
        std::size_t space = line.find(' ');
        std::string method = line.substr(0, space);
        // For "POST /v2/rpc/x HTTP/1.1" the spaces are at 4 and 14, which leaves the 9 characters
        // from position 5.
        std::string path = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
        if (method != "POST") return Error(404, "Not found", 5);

        if (path == "/v2/account/authenticate/custom?create=true") {
            std::string expected = "Basic " + StringCipher::Base64Encode(serverKey + ":");
            if (Header(request, "authorization") != expected) return Error(401, "Server key invalid", 16);
            // Parsing without exceptions gives a discarded value for bad text, which fails the
            // object test and becomes a 400 instead of an exception on the server thread.
            nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
            if (!j.is_object() || !j.contains("id") || !j["id"].is_string()) return Error(400, "Bad id", 3);
            ++_logins;
            std::int64_t expires = Now() + tokenSeconds;
            std::string token = Token(expires, j["id"].get<std::string>());
            std::lock_guard lock(_mutex);
            _tokens[token] = expires;
            _lastLoginId = j["id"].get<std::string>();
            return {200, nlohmann::json{{"token", token}, {"created", true}}.dump()};
        }
        const std::string rpc = "/v2/rpc/";
        if (path.rfind(rpc, 0) != 0) return Error(404, "Not found", 5);
        if (!TokenValid(Header(request, "authorization"))) return Error(401, "Auth token invalid", 16);
        // Returns before the count below, so these failed calls do not show in Calls.
        if (failCallsWithEmptyBody.load()) return {500, ""};
        std::string name = path.substr(rpc.size());
        // The body is a JSON string whose text is itself JSON, hence the two parses.
        nlohmann::json text = nlohmann::json::parse(body, nullptr, false);
        if (!text.is_string()) return Error(400, "The payload must be a JSON string", 3);
        nlohmann::json payload = nlohmann::json::parse(text.get<std::string>(), nullptr, false);
        {
            // The block releases the lock before the call is carried out, because AddGhost and
            // Ghosts lock the same mutex and would otherwise deadlock.
            std::lock_guard lock(_mutex);
            ++_calls[name];
        }
        if (replyWithEmptyPayload.load()) return {200, R"({"payload":""})"};
        nlohmann::json answer;
        if (replyWithQueryError.load()) {
            answer = {{"query_error", "the cup is closed"}};
        } else if (name == "client_new_user") {
            answer = {{"msg", "Welcome, " + payload.value("name", std::string())}};
        } else if (name == "client_new_ghost") {
            nlohmann::json ghost = payload;
            // The server's own fields overwrite any that the client sent under these names.
            ghost["name"] = "Rival";
            ghost["country_code"] = "FR";
            ghost["photo"] = "";
            AddGhost(payload.value("cup_id", std::string()), ghost);
            answer = {{"msg", "Ghost stored"}};
        } else if (name == "client_get_ghosts") {
            answer = {{"ghosts", Ghosts(payload.value("cup_id", std::string()))}};
        } else if (name == "client_get_user") {
            answer = {{"uuid", payload.value("uuid", std::string())}, {"name", "Noname"}, {"country_code", "Unknown"}};
        } else {
            // An unknown name still answers 200, with the error inside the payload.
            answer = {{"query_error", "unknown call " + name}};
        }
        // The answer is packed as text inside JSON, mirroring the request.
        return {200, nlohmann::json{{"payload", answer.dump()}}.dump()};
    }

    EVP_PKEY* _key = nullptr;
    X509* _certificate = nullptr;
    SSL_CTX* _context = nullptr;
    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _stopped = false;
    std::atomic<int> _logins = 0;
    // Guards the three maps and the last login id below; the atomics above need no lock.
    std::mutex _mutex;
    // Token to expiry in seconds since the epoch. Expired entries stay and are refused by
    // comparison.
    std::map<std::string, std::int64_t> _tokens;
    std::map<std::string, int> _calls;
    std::map<std::string, std::vector<nlohmann::json>> _ghosts;
    std::string _lastLoginId;
};

}  // namespace sv::test
