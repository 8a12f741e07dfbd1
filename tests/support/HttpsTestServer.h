// The loopback HTTPS server of https_server.py, started for one test, and a port that accepts
// connections but never answers.
#pragma once

#include "support/TempDir.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// Sets an environment variable for the life of the object and restores it afterwards.
class EnvironmentOverride {
public:
    // An empty value with `unset` removes the variable.
    EnvironmentOverride(const wxString& name, const wxString& value, bool unset = false);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    wxString name_;
    wxString previous_;
    bool hadValue_ = false;
};

struct HttpsRoute {
    std::string path;
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool hang = false; // accepts the request and never answers
    // When above zero: the file of the root at `path` is sent `dripChunk` bytes at a time,
    // one piece every `dripSeconds`, as a slow or malicious server would.
    double dripSeconds = 0;
    int dripChunk = 1;
};

class HttpsTestServer {
public:
    // Serves the files of `root` and the routes; stops itself after `maxRequests` requests.
    // While it lives, VARDELO_UPDATE_CA names its CA.
    explicit HttpsTestServer(const wxString& root, const std::vector<HttpsRoute>& routes = {},
                             int maxRequests = 20);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    bool IsRunning() const { return port_ > 0; }
    int Port() const { return port_; }
    // "https://127.0.0.1:<port>/"
    wxString BaseUrl() const;
    // "GET /path" for each request so far.
    std::vector<std::string> RequestLog() const;

private:
    TempDir work_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::unique_ptr<EnvironmentOverride> ca_;
};

// A listening socket on 127.0.0.1 that never accepts: connections hang in the handshake.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};
