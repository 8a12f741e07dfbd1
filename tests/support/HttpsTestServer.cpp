/*
 * Runs a Python HTTPS server as a child process for one test, and holds open a loopback port whose
 * connections get no answer. The constructor writes the routes as JSON into a temporary directory,
 * spawns the script with its standard output on a pipe, and blocks until the port line arrives or
 * reading fails; a port above zero marks success. The CA variable is set only after that wait. On
 * destruction the child is stopped and reaped first, then the variable is restored, then the
 * directory object goes.
 */
#include "support/HttpsTestServer.h"

#include <wx/utils.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

EnvironmentOverride::EnvironmentOverride(const wxString& name, const wxString& value, bool unset)
    : name_(name)
{
    // The result is kept apart from the value so that the destructor can tell a variable that was
    // unset from one that was set but empty.
    hadValue_ = wxGetEnv(name, &previous_);
    if (unset)
        wxUnsetEnv(name);
    else
        wxSetEnv(name, value);
}

EnvironmentOverride::~EnvironmentOverride()
{
    if (hadValue_)
        wxSetEnv(name_, previous_);
    else
        wxUnsetEnv(name_);
}

namespace {

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string RoutesJson(const std::vector<HttpsRoute>& routes)
{
    std::ostringstream json;
    json << "{";
    for (size_t i = 0; i < routes.size(); ++i) {
        const HttpsRoute& r = routes[i];
        json << (i ? "," : "") << JsonString(r.path) << ":{\"status\":" << r.status
             << ",\"hang\":" << (r.hang ? "true" : "false") << ",\"drip\":" << r.dripSeconds
             << ",\"chunk\":" << r.dripChunk << ",\"body\":" << JsonString(r.body)
             << ",\"headers\":{";
        for (size_t h = 0; h < r.headers.size(); ++h)
            json << (h ? "," : "") << JsonString(r.headers[h].first) << ":"
                 << JsonString(r.headers[h].second);
        json << "}}";
    }
    json << "}";
    return json.str();
}

// Reads the "PORT <n>" line the server prints once it listens.
int ReadPort(int fd)
{
    std::string line;
    // The short poll below returns to this clock check every 100 ms, so a silent child cannot
    // block the test for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        // End of file before a newline means that the child has exited or closed its output.
        if (n <= 0)
            return 0;
        if (c == '\n')
            break;
        line += c;
    }
    if (line.rfind("PORT ", 0) != 0)
        return 0;
    return std::atoi(line.c_str() + 5);
}

} // namespace

HttpsTestServer::HttpsTestServer(const wxString& root, const std::vector<HttpsRoute>& routes,
                                 int maxRequests)
{
    const std::string routesPath = (work_ / "routes.json").utf8_string();
    std::ofstream(routesPath) << RoutesJson(routes);
    const std::string script = std::string(VARDELO_TEST_SOURCE_DIR) + "/support/https_server.py";
    const std::string rootPath = root.utf8_string();
    const std::string certDir = work_.Path().utf8_string();
    const std::string logPath = (work_ / "requests.log").utf8_string();
    const std::string maxText = std::to_string(maxRequests);
    std::vector<std::string> args = {"python3", script, "--root", rootPath, "--cert-dir",
                                     certDir, "--routes", routesPath, "--log", logPath,
                                     "--max-requests", maxText};
    // The pointers refer to the strings in args, which must therefore stay unchanged until the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child in this order: the write end must become standard output
    // before the original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end gone, ReadPort sees end of file as soon as the child
    // dies.
    close(out[1]);
    if (rc != 0) {
        // After a failed spawn the pid is unspecified; -1 keeps the destructor from signalling a
        // foreign process.
        pid_ = -1;
        close(out[0]);
        return;
    }
    port_ = ReadPort(out[0]);
    close(out[0]);
    ca_ = std::make_unique<EnvironmentOverride>("VARDELO_UPDATE_CA", work_ / "ca.pem");
}

HttpsTestServer::~HttpsTestServer()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

wxString HttpsTestServer::BaseUrl() const
{
    return wxString::Format("https://127.0.0.1:%d/", port_);
}

// Reads the log file afresh on each call; a file that cannot be opened gives an empty list.
std::vector<std::string> HttpsTestServer::RequestLog() const
{
    std::vector<std::string> lines;
    std::ifstream in((work_ / "requests.log").utf8_string());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

SilentListener::SilentListener()
{
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return;
    // The port stays zero here, so bind picks a free one and getsockname reads it back into the
    // same structure. If a step fails, port_ stays 0 and the destructor still closes the socket.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener()
{
    if (fd_ >= 0)
        close(fd_);
}
