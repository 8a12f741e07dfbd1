/*
 * Runs HttpRequest against a local HTTPS server and checks the final state, the status, the stored
 * bytes and the server's log. A request gets its handler and address, then its limits and storage,
 * and only then is it started. Its events wait in a queue until WaitForEnd processes them, and the
 * Collector keeps them in order of arrival for the checks. The files served lie in the fixture's
 * root folder; routes add fixed answers for redirects, errors, file names and a transfer that
 * hangs.
 */
#include "platform/HttpRequest.h"
#include "support/HttpsTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <sys/stat.h>

namespace {

// Receives a request's events as the GUI thread would.
class Collector : public wxEvtHandler {
public:
    Collector()
    {
        // Queued events are handled while WaitForEnd processes them, on the test's own thread, so
        // the vectors need no lock.
        Bind(EVT_HTTP_REQUEST_STATE, [this](HttpRequestEvent& e) {
            states.push_back(e.GetState());
            serials.push_back(e.GetSerial());
        });
        Bind(EVT_HTTP_REQUEST_DATA, [this](HttpRequestEvent& e) { pieces.push_back(e.GetData()); });
    }

    // Goes by the events delivered, not by the request's own state: an empty list means that none
    // has come yet, and Active is the one state that does not end a request.
    bool Ended() const
    {
        return !states.empty() && states.back() != HttpState::Active;
    }

    // Delivers queued events until the request has ended; false when it never does.
    bool WaitForEnd()
    {
        // Bounds the wait, so a request that never ends fails its test instead of hanging the run.
        // The steady clock does not jump when the system time is set.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Ended() && std::chrono::steady_clock::now() < guard) {
            // Takes the place of a running event loop; without it the queued events would not
            // reach the handlers and Ended would stay false.
            wxAppConsole::GetInstance()->ProcessPendingEvents();
            wxMilliSleep(2);
        }
        // One more round picks up events that were queued behind the last one seen, or just as the
        // time ran out.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        return Ended();
    }

    // Entries at the same index in states and serials come from the same event.
    std::vector<HttpState> states;
    std::vector<unsigned long> serials;
    // One entry for each data event; stays empty for a request that keeps its answer in memory.
    std::vector<std::string> pieces;
};

// The i / 251 term shifts the letters by one every 251 bytes; without it the text would repeat
// every 26. Index 1 gives 'h'. Index 251 gives (1757 + 1) % 26 = 16, which is 'q', where the plain
// step would give 'p'.
std::string Pattern(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
}

class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteTextFile(root / "small.txt", "Vardelo=50102\n"));
        ASSERT_TRUE(WriteTextFile(root / "large.bin", Pattern(300000)));
    }

    // Starts a request, waits for its end and returns its final state. The holder owns the
    // request, and out is a bare pointer to it, good only as long as the holder keeps it. The
    // request is given the collector's address, so callers declare the collector before the holder
    // and it is destroyed after it.
    HttpState Fetch(const wxString& url, HttpRequest*& out, Collector& collector,
                    std::unique_ptr<HttpRequest>& holder, long long maxSize = 1 << 20)
    {
        holder = std::make_unique<HttpRequest>(&collector, url);
        holder->SetMaxSize(maxSize);
        holder->SetTimeout(5000);
        out = holder.get();
        out->Start();
        EXPECT_TRUE(collector.WaitForEnd()) << url;
        return out->GetState();
    }

    TempDir root;
};

} // namespace

TEST_F(HttpRequestTest, CollectsAnAnswerInMemory)
{
    HttpsTestServer server(root.Path());
    ASSERT_TRUE(server.IsRunning());
    // Declared before the request, so that the request is destroyed first and its handler is still
    // there until then.
    Collector collector;
    HttpRequest request(&collector, server.BaseUrl() + "large.bin");
    request.SetMaxSize(1 << 20);
    request.Start();
    ASSERT_TRUE(collector.WaitForEnd());
    EXPECT_EQ(request.GetState(), HttpState::Completed) << request.GetErrorText();
    // Just these two events: one start and one end, with no state repeated however many pieces the
    // answer came in.
    EXPECT_EQ(collector.states, (std::vector<HttpState>{HttpState::Active, HttpState::Completed}));
    EXPECT_EQ(collector.serials.back(), request.GetSerial());
    EXPECT_EQ(request.GetStatus(), 200);
    EXPECT_EQ(request.GetData(), Pattern(300000));
    EXPECT_EQ(request.GetBytesReceived(), 300000);
    EXPECT_EQ(request.GetBytesExpectedToReceive(), 300000);
    EXPECT_EQ(request.GetSuggestedFileName(), "large.bin");
    EXPECT_TRUE(collector.pieces.empty());
}

TEST_F(HttpRequestTest, DeliversPiecesWithoutStorage)
{
    HttpsTestServer server(root.Path());
    Collector collector;
    HttpRequest request(&collector, server.BaseUrl() + "large.bin");
    request.SetStorage(HttpStorage::None);
    request.SetMaxSize(1 << 20);
    request.Start();
    ASSERT_TRUE(collector.WaitForEnd());
    ASSERT_EQ(request.GetState(), HttpState::Completed) << request.GetErrorText();
    // The size of the pieces is left open. There must be more than one, and joined in order of
    // arrival they must give the whole answer.
    std::string joined;
    for (const std::string& piece : collector.pieces)
        joined += piece;
    EXPECT_GT(collector.pieces.size(), 1u);
    EXPECT_EQ(joined, Pattern(300000));
    // Without storage the pieces are the only copy; a handler that drops them cannot ask the
    // request for them later.
    EXPECT_TRUE(request.GetData().empty());
}

TEST_F(HttpRequestTest, StoresAnAnswerInAPrivateTemporaryFile)
{
    HttpsTestServer server(root.Path());
    TempDir downloads;
    wxString claimed;
    {
        // The scope ends the request while the test goes on, as the fate of the file is settled
        // when its request is destroyed.
        Collector collector;
        HttpRequest request(&collector, server.BaseUrl() + "large.bin");
        request.SetStorage(HttpStorage::File);
        request.SetTempFolder(downloads.Path());
        request.SetMaxSize(1 << 20);
        request.Start();
        ASSERT_TRUE(collector.WaitForEnd());
        ASSERT_EQ(request.GetState(), HttpState::Completed) << request.GetErrorText();
        const wxString file = request.GetDataFile();
        EXPECT_TRUE(file.StartsWith(downloads.Path()));
        EXPECT_EQ(ReadWholeFile(file), Pattern(300000));
        struct stat st {};
        ASSERT_EQ(stat(file.fn_str(), &st), 0);
        // Readable and writable for the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        claimed = downloads / "kept.bin";
        // Moving the file away claims it. The request is then destroyed with nothing at its old
        // path, and the contents must live on under the new name.
        ASSERT_EQ(rename(file.fn_str(), claimed.fn_str()), 0);
    }
    EXPECT_EQ(ReadWholeFile(claimed), Pattern(300000));

    wxString unclaimed;
    {
        Collector collector;
        HttpRequest request(&collector, server.BaseUrl() + "small.txt");
        request.SetStorage(HttpStorage::File);
        request.SetTempFolder(downloads.Path());
        request.Start();
        ASSERT_TRUE(collector.WaitForEnd());
        // This file is not moved, so it must be gone once the request is destroyed. The path is
        // copied out because the request cannot be asked after that.
        unclaimed = request.GetDataFile();
        EXPECT_TRUE(wxFileExists(unclaimed));
    }
    EXPECT_FALSE(wxFileExists(unclaimed));
}

TEST_F(HttpRequestTest, FollowsOnlyRedirectsWithinTheHttpsHost)
{
    const std::vector<HttpsRoute> routes = {
        {"/redirect-same", 302, {{"Location", "/small.txt"}}, "", false},
        {"/redirect-http", 302, {{"Location", "http://127.0.0.1:{port}/small.txt"}}, "", false},
        {"/redirect-host", 302, {{"Location", "https://localhost:{port}/small.txt"}}, "", false},
        {"/redirect-loop", 302, {{"Location", "/redirect-loop"}}, "", false},
        {"/no-location", 302, {}, "", false},
        {"/server-error", 500, {}, "broken", false},
    };
    HttpsTestServer server(root.Path(), routes, 100);
    ASSERT_TRUE(server.IsRunning());
    const wxString base = server.BaseUrl();
    const wxString otherHost = wxString::Format("https://localhost:%d/", server.Port());
    // A refused redirect ends with the status of the redirect itself, 302, as its target is not
    // asked. The size limit is inclusive: the 300000 bytes of large.bin fail at 299999, although
    // the status was 200, and complete at 300000.
    struct Case {
        wxString url;
        HttpState state;
        int status;
        long long maxSize;
    } cases[] = {
        {base + "redirect-same", HttpState::Completed, 200, 1 << 20},
        // The certificate covers this name: only the host rule refuses the redirect to it.
        {otherHost + "small.txt", HttpState::Completed, 200, 1 << 20},
        {base + "redirect-http", HttpState::Failed, 302, 1 << 20},
        {base + "redirect-host", HttpState::Failed, 302, 1 << 20},
        {base + "redirect-loop", HttpState::Failed, 302, 1 << 20},
        {base + "no-location", HttpState::Failed, 302, 1 << 20},
        {base + "missing.txt", HttpState::Failed, 404, 1 << 20},
        {base + "server-error", HttpState::Failed, 500, 1 << 20},
        {base + "large.bin", HttpState::Failed, 200, 299999},
        {base + "large.bin", HttpState::Completed, 200, 300000},
    };
    for (const Case& c : cases) {
        Collector collector;
        std::unique_ptr<HttpRequest> holder;
        HttpRequest* request = nullptr;
        // Fetch sets request before the comparison, and the text after << is built only when that
        // fails, so the null pointer above is not used.
        EXPECT_EQ(Fetch(c.url, request, collector, holder, c.maxSize), c.state)
            << c.url << ": " << request->GetErrorText();
        EXPECT_EQ(request->GetStatus(), c.status) << c.url;
        // Holds for failed requests too: an answer over the limit must not be counted past it.
        EXPECT_LE(request->GetBytesReceived(), c.maxSize) << c.url;
        // Picks out the cases that end at small.txt: their limit is 1048576, while the large.bin
        // case that completes has exactly 300000.
        if (c.state == HttpState::Completed && c.maxSize > 300000) {
            EXPECT_EQ(request->GetData(), "Vardelo=50102\n") << c.url;
        }
        // What a failed request received is not handed out, neither the body of the 500 answer nor
        // the part of large.bin within the limit.
        if (c.state == HttpState::Failed) {
            EXPECT_TRUE(request->GetData().empty()) << c.url;
        }
    }
    const std::vector<std::string> log = server.RequestLog();
    // One from redirect-same and one from the direct request to localhost. Had redirect-host been
    // followed, there would be three.
    EXPECT_EQ(std::count(log.begin(), log.end(), "GET /small.txt"), 2);
}

TEST_F(HttpRequestTest, SpeaksOnlyVerifiedHttps)
{
    HttpsTestServer server(root.Path());
    ASSERT_TRUE(server.IsRunning());
    const wxString plain = wxString::Format("http://127.0.0.1:%d/small.txt", server.Port());
    // These must fail before any answer comes, hence the status 0 below.
    for (const wxString& url : {plain, wxString("ftp://127.0.0.1/small.txt"), wxString("")}) {
        Collector collector;
        std::unique_ptr<HttpRequest> holder;
        HttpRequest* request = nullptr;
        EXPECT_EQ(Fetch(url, request, collector, holder), HttpState::Failed) << url;
        EXPECT_EQ(request->GetStatus(), 0);
    }
    {
        // The override lasts to the end of this block. The same file is fetched with success in
        // other tests, so the failure here comes from this setting.
        EnvironmentOverride noCa("VARDELO_UPDATE_CA", "", true);
        Collector collector;
        std::unique_ptr<HttpRequest> holder;
        HttpRequest* request = nullptr;
        EXPECT_EQ(Fetch(server.BaseUrl() + "small.txt", request, collector, holder),
                  HttpState::Failed);
    }
    // Covers both parts of the test: a connection that is refused must not have carried a request
    // first.
    EXPECT_TRUE(server.RequestLog().empty());
}

TEST_F(HttpRequestTest, AHeadRequestGetsNoBody)
{
    HttpsTestServer server(root.Path());
    Collector collector;
    HttpRequest request(&collector, server.BaseUrl() + "large.bin");
    // A GET of this file would bring 300000 bytes. Here the request must complete with none, and
    // the log shows that HEAD was really sent.
    request.SetHeadOnly(true);
    request.Start();
    ASSERT_TRUE(collector.WaitForEnd());
    EXPECT_EQ(request.GetState(), HttpState::Completed) << request.GetErrorText();
    EXPECT_EQ(request.GetBytesReceived(), 0);
    EXPECT_EQ(server.RequestLog(), (std::vector<std::string>{"HEAD /large.bin"}));
}

TEST_F(HttpRequestTest, SuggestsOnlyASafeFileName)
{
    const std::vector<HttpsRoute> routes = {
        {"/named", 200, {{"Content-Disposition", "attachment; filename=\"Vardelo50102.zip\""}},
         "a", false},
        {"/bare", 200, {{"Content-Disposition", "attachment; filename=plain.zip; size=1"}}, "a",
         false},
        {"/escape", 200, {{"Content-Disposition", "attachment; filename=\"../x\""}}, "a", false},
        {"/folder/", 200, {}, "a", false},
    };
    HttpsTestServer server(root.Path(), routes);
    // The name from the header wins over the one in the path, so named gives Vardelo50102.zip. For
    // bare it ends at the semicolon, and small.txt?x=1 loses its query. A name with a path in it,
    // such as ../x, must not be suggested.
    const std::pair<wxString, wxString> cases[] = {
        {"named", "Vardelo50102.zip"},
        {"bare", "plain.zip"},
        {"escape", ""},
        {"folder/", ""},
        {"small.txt?x=1", "small.txt"},
    };
    for (const auto& [path, name] : cases) {
        Collector collector;
        std::unique_ptr<HttpRequest> holder;
        HttpRequest* request = nullptr;
        ASSERT_EQ(Fetch(server.BaseUrl() + path, request, collector, holder), HttpState::Completed)
            << path;
        EXPECT_EQ(request->GetSuggestedFileName(), name) << path;
    }
}

TEST_F(HttpRequestTest, TimesOutWhenNothingArrives)
{
    const std::vector<HttpsRoute> routes = {{"/hang", 200, {}, "", true}};
    HttpsTestServer server(root.Path(), routes);
    SilentListener silent;
    ASSERT_GT(silent.Port(), 0);
    for (const wxString& url :
         {server.BaseUrl() + "hang", wxString::Format("https://127.0.0.1:%d/x", silent.Port())}) {
        Collector collector;
        HttpRequest request(&collector, url);
        // Far below the 30 seconds that WaitForEnd allows, so it is the request's own time-out
        // that ends it.
        request.SetTimeout(300);
        request.Start();
        ASSERT_TRUE(collector.WaitForEnd()) << url;
        EXPECT_EQ(request.GetState(), HttpState::Failed) << url;
        EXPECT_EQ(request.GetStatus(), 0) << url;
    }
}

TEST_F(HttpRequestTest, CancelsARunningTransfer)
{
    const std::vector<HttpsRoute> routes = {{"/hang", 200, {}, "", true}};
    HttpsTestServer server(root.Path(), routes);
    Collector collector;
    HttpRequest request(&collector, server.BaseUrl() + "hang");
    request.Start();
    // Waits until the server has logged the request, so that Cancel meets a transfer under way and
    // not one still to be sent. The loop gives up after 6000 rounds of 5 ms, 30 seconds.
    for (int i = 0; i < 6000 && server.RequestLog().empty(); ++i)
        wxMilliSleep(5);
    request.Cancel();
    ASSERT_TRUE(collector.WaitForEnd());
    // The cancelled state must arrive as an event as well, since a handler learns of the end in
    // that way.
    EXPECT_EQ(collector.states.back(), HttpState::Cancelled);
    EXPECT_EQ(request.GetState(), HttpState::Cancelled);

    // A request destroyed while it waits stops its worker.
    auto pending = std::make_unique<HttpRequest>(&collector, server.BaseUrl() + "hang");
    pending->Start();
    // No Cancel comes first, so the destructor alone has to end the transfer; the server sends no
    // answer that would do it.
    pending.reset();
}
