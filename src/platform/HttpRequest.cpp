#include "platform/HttpRequest.h"
#include "platform/DataFolders.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

wxDEFINE_EVENT(EVT_HTTP_REQUEST_STATE, HttpRequestEvent);
wxDEFINE_EVENT(EVT_HTTP_REQUEST_DATA, HttpRequestEvent);

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MaxRedirects = 5;
// Bodies of answers that are not delivered (redirects, errors) are read but capped.
constexpr long long MaxDiscardedBytes = 64 * 1024;

std::atomic<unsigned long> nextSerial{1};

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

struct Origin {
    std::string host;
    std::string port;
    bool valid = false;
};

// Scheme must be https; host and port as curl normalises them.
Origin HttpsOrigin(const std::string& url)
{
    Origin origin;
    CURLU* u = curl_url();
    if (!u)
        return origin;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        origin.valid = StartsWithNoCase(scheme, "https") && std::string(scheme).size() == 5;
        origin.host = host;
        for (char& c : origin.host)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        origin.port = port;
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(u);
    return origin;
}

std::string TrimmedHeaderValue(const std::string& line, size_t start)
{
    size_t b = start;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t'))
        ++b;
    size_t e = line.size();
    while (e > b && (line[e - 1] == '\r' || line[e - 1] == '\n' || line[e - 1] == ' ' ||
                     line[e - 1] == '\t'))
        --e;
    return line.substr(b, e - b);
}

// The filename parameter of a Content-Disposition value ("attachment; filename=\"a.zip\"").
std::string DispositionFileName(const std::string& value)
{
    std::string lower = value;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t pos = lower.find("filename=");
    if (pos == std::string::npos)
        return {};
    pos += 9;
    if (pos < value.size() && value[pos] == '"') {
        const size_t end = value.find('"', pos + 1);
        return value.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
    }
    const size_t end = value.find(';', pos);
    return TrimmedHeaderValue(value.substr(0, end), pos);
}

std::string UrlLeaf(const std::string& url)
{
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

} // namespace

struct HttpRequest::Shared {
    // Fixed before the worker starts.
    wxEvtHandler* handler = nullptr;
    int id = wxID_ANY;
    unsigned long serial = 0;
    std::string url;
    HttpStorage storage = HttpStorage::Memory;
    std::string tempFolder;
    long long maxSize = HttpRequest::DefaultMaxSize;
    long timeoutMs = HttpRequest::DefaultTimeoutMs;
    long timeLimitMs = 0;
    bool headOnly = false;
    std::string caFile;

    std::atomic<bool> cancel{false};
    std::atomic<HttpState> state{HttpState::Idle};
    std::atomic<int> status{0};
    std::atomic<long long> expected{-1};
    std::atomic<long long> received{0};
    CURLM* multi = nullptr;

    // Results, written by the worker before it publishes the final state.
    mutable std::mutex mutex;
    std::string body;
    std::string dataFile;
    std::string suggestedName;
    std::string error;

    void Post(wxEventType type, HttpState s, std::string data = {}) const
    {
        wxQueueEvent(handler, new HttpRequestEvent(type, id, serial, s, std::move(data)));
    }

    void Run();
};

namespace {

// One answer of the possibly redirected transfer, seen from curl's callbacks.
struct Transfer {
    HttpRequest::Shared* shared = nullptr;
    CURL* easy = nullptr;
    int fd = -1;
    Clock::time_point lastActivity = Clock::now();
    long long discarded = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    std::string disposition;

    bool Delivering() const
    {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return code >= 200 && code < 300;
    }
};

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    t.lastActivity = Clock::now();
    const std::string line(data, size * count);
    if (StartsWithNoCase(line, "http/"))
        t.disposition.clear();
    else if (StartsWithNoCase(line, "content-disposition:"))
        t.disposition = TrimmedHeaderValue(line, 20);
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    HttpRequest::Shared& s = *t.shared;
    const size_t bytes = size * count;
    t.lastActivity = Clock::now();
    if (!t.Delivering()) {
        t.discarded += static_cast<long long>(bytes);
        if (t.discarded > MaxDiscardedBytes) {
            t.tooLarge = true;
            return 0;
        }
        return bytes;
    }
    if (s.expected.load() < 0) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            s.expected = length;
    }
    const long long total = s.received.load() + static_cast<long long>(bytes);
    if (total > s.maxSize) {
        t.tooLarge = true;
        return 0;
    }
    switch (s.storage) {
    case HttpStorage::None:
        s.Post(EVT_HTTP_REQUEST_DATA, HttpState::Active, std::string(data, bytes));
        break;
    case HttpStorage::Memory:
        s.body.append(data, bytes);
        break;
    case HttpStorage::File:
        if (!WriteAll(t.fd, data, bytes)) {
            t.writeFailed = true;
            return 0;
        }
        break;
    }
    s.received = total;
    return bytes;
}

} // namespace

void HttpRequest::Shared::Run()
{
    HttpState outcome = HttpState::Failed;
    std::string failure;
    std::string currentUrl = url;
    std::string tempPath;
    Transfer t;
    t.shared = this;
    // Redirects count towards the limit: it holds for the whole request.
    const Clock::time_point started = Clock::now();

    const Origin origin = HttpsOrigin(url);
    CURL* easy = origin.valid ? curl_easy_init() : nullptr;
    if (!origin.valid)
        failure = "only https addresses are requested";
    else if (!easy)
        failure = "the transfer could not be set up";

    if (easy && storage == HttpStorage::File) {
        std::string templ = tempFolder;
        if (templ.empty() || templ.back() != '/')
            templ += '/';
        templ += "download-XXXXXX";
        t.fd = mkostemp(templ.data(), O_CLOEXEC);
        if (t.fd < 0)
            failure = "no temporary file for the download";
        else
            tempPath = templ;
    }

    for (int hop = 0; easy && failure.empty() && hop <= MaxRedirects; ++hop) {
        curl_easy_reset(easy);
        t.easy = easy;
        t.lastActivity = Clock::now();
        t.discarded = 0;
        t.disposition.clear();
        body.clear();
        received = 0;
        expected = -1;
        if (t.fd >= 0 && (ftruncate(t.fd, 0) != 0 || lseek(t.fd, 0, SEEK_SET) != 0)) {
            failure = "the temporary file could not be reset";
            break;
        }

        curl_easy_setopt(easy, CURLOPT_URL, currentUrl.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // Refuses a too large answer by its announced length already; a HEAD has no body.
        if (!headOnly)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxSize));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vardelo");
        curl_easy_setopt(easy, CURLOPT_NOBODY, headOnly ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);

        curl_multi_add_handle(multi, easy);
        bool timedOut = false;
        bool cancelled = false;
        int running = 1;
        while (running) {
            if (curl_multi_perform(multi, &running) != CURLM_OK)
                break;
            if (!running)
                break;
            if (cancel) {
                cancelled = true;
                break;
            }
            if (Clock::now() - t.lastActivity > std::chrono::milliseconds(timeoutMs) ||
                (timeLimitMs > 0 &&
                 Clock::now() - started > std::chrono::milliseconds(timeLimitMs))) {
                timedOut = true;
                break;
            }
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        CURLcode code = CURLE_OK;
        bool finished = false;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                code = message->data.result;
                finished = true;
            }
        }
        curl_multi_remove_handle(multi, easy);

        long httpStatus = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &httpStatus);
        status = static_cast<int>(httpStatus);
        if (cancelled) {
            outcome = HttpState::Cancelled;
            break;
        }
        if (timedOut) {
            failure = "no answer in time";
            break;
        }
        if (!finished) {
            failure = "the transfer stopped";
            break;
        }
        if (code != CURLE_OK) {
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                failure = "the answer is larger than allowed";
            else if (t.writeFailed)
                failure = "the download could not be written";
            else
                failure = curl_easy_strerror(code);
            break;
        }
        if (httpStatus >= 300 && httpStatus < 400) {
            char* location = nullptr;
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            if (!location) {
                failure = "a redirect without a location";
                break;
            }
            const Origin target = HttpsOrigin(location);
            if (!target.valid || target.host != origin.host || target.port != origin.port) {
                failure = "a redirect away from the https host is refused";
                break;
            }
            currentUrl = location;
            if (hop == MaxRedirects)
                failure = "too many redirects";
            continue;
        }
        if (httpStatus < 200 || httpStatus >= 300) {
            failure = "the server answered with status " + std::to_string(httpStatus);
            break;
        }
        outcome = HttpState::Completed;
        break;
    }

    if (easy)
        curl_easy_cleanup(easy);
    if (t.fd >= 0 && outcome == HttpState::Completed && fsync(t.fd) != 0) {
        outcome = HttpState::Failed;
        failure = "the download could not be written";
    }
    if (t.fd >= 0)
        close(t.fd);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (outcome == HttpState::Completed) {
            std::string name = DispositionFileName(t.disposition);
            if (name.empty())
                name = UrlLeaf(currentUrl);
            if (IsSafePathComponent(wxString::FromUTF8(name)))
                suggestedName = name;
            dataFile = tempPath;
        } else {
            if (!tempPath.empty())
                unlink(tempPath.c_str());
            body.clear();
            error = outcome == HttpState::Cancelled ? "cancelled" : failure;
        }
    }
    state = outcome;
    Post(EVT_HTTP_REQUEST_STATE, outcome);
}

HttpRequest::HttpRequest(wxEvtHandler* handler, const wxString& url, int id)
    : shared_(std::make_shared<Shared>())
{
    shared_->handler = handler;
    shared_->id = id;
    shared_->serial = nextSerial++;
    shared_->url = url.utf8_string();
    shared_->caFile = GetEnvironmentText("VARDELO_UPDATE_CA").utf8_string();
}

HttpRequest::~HttpRequest()
{
    Cancel();
    if (worker_.joinable())
        worker_.join();
    if (shared_->multi)
        curl_multi_cleanup(shared_->multi);
    if (!shared_->dataFile.empty())
        unlink(shared_->dataFile.c_str());
}

void HttpRequest::SetStorage(HttpStorage storage) { shared_->storage = storage; }
void HttpRequest::SetTempFolder(const wxString& folder) { shared_->tempFolder = folder.utf8_string(); }
void HttpRequest::SetMaxSize(long long bytes) { shared_->maxSize = bytes; }
void HttpRequest::SetTimeout(long milliseconds) { shared_->timeoutMs = milliseconds; }
void HttpRequest::SetTimeLimit(long milliseconds) { shared_->timeLimitMs = milliseconds; }
void HttpRequest::SetHeadOnly(bool headOnly) { shared_->headOnly = headOnly; }

void HttpRequest::Start()
{
    if (shared_->state != HttpState::Idle)
        return;
    InitCurlOnce();
    shared_->state = HttpState::Active;
    shared_->Post(EVT_HTTP_REQUEST_STATE, HttpState::Active);
    shared_->multi = curl_multi_init();
    if (!shared_->multi) {
        shared_->error = "the transfer could not be set up";
        shared_->state = HttpState::Failed;
        shared_->Post(EVT_HTTP_REQUEST_STATE, HttpState::Failed);
        return;
    }
    std::shared_ptr<Shared> shared = shared_;
    worker_ = std::thread([shared] { shared->Run(); });
}

void HttpRequest::Cancel()
{
    shared_->cancel = true;
    if (shared_->multi)
        curl_multi_wakeup(shared_->multi);
}

unsigned long HttpRequest::GetSerial() const { return shared_->serial; }
HttpState HttpRequest::GetState() const { return shared_->state; }
int HttpRequest::GetStatus() const { return shared_->status; }
long long HttpRequest::GetBytesExpectedToReceive() const { return shared_->expected; }
long long HttpRequest::GetBytesReceived() const { return shared_->received; }

wxString HttpRequest::GetSuggestedFileName() const
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return wxString::FromUTF8(shared_->suggestedName);
}

std::string HttpRequest::GetData() const
{
    // The worker appends without the lock; the body is stable once the transfer completed.
    if (shared_->state != HttpState::Completed)
        return {};
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->body;
}

wxString HttpRequest::GetDataFile() const
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return wxString::FromUTF8(shared_->dataFile);
}

wxString HttpRequest::GetErrorText() const
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return wxString::FromUTF8(shared_->error);
}
