// An asynchronous HTTPS request: the transfer runs on a worker thread over libcurl and reports
// its state changes and received pieces as events queued to a handler on the GUI thread.
//
// Only https is spoken, the peer's certificate and host name are always verified (the CA file
// in $VARDELO_UPDATE_CA replaces the system's when set), a redirect is followed only to https
// on the same host and port, every answer has a size limit, and a request that receives
// nothing for its time-out fails.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <thread>

enum class HttpState { Idle, Active, Completed, Failed, Cancelled };

// Where the body of a successful answer goes: only into data events, collected in memory, or
// into a temporary file.
enum class HttpStorage { None, Memory, File };

class HttpRequestEvent : public wxEvent {
public:
    HttpRequestEvent(wxEventType type, int id, unsigned long serial, HttpState state,
                     std::string data = {})
        : wxEvent(id, type), serial_(serial), state_(state), data_(std::move(data))
    {
    }
    wxEvent* Clone() const override { return new HttpRequestEvent(*this); }

    // Tells which request sent the event (HttpRequest::GetSerial).
    unsigned long GetSerial() const { return serial_; }
    HttpState GetState() const { return state_; }
    // The piece of a data event.
    const std::string& GetData() const { return data_; }

private:
    unsigned long serial_;
    HttpState state_;
    std::string data_;
};

wxDECLARE_EVENT(EVT_HTTP_REQUEST_STATE, HttpRequestEvent);
// Sent for each piece of the body when the storage is None.
wxDECLARE_EVENT(EVT_HTTP_REQUEST_DATA, HttpRequestEvent);

class HttpRequest {
public:
    static constexpr long long DefaultMaxSize = 64 * 1024;
    static constexpr long DefaultTimeoutMs = 30000;

    // `handler` receives the events; it must outlive the request.
    HttpRequest(wxEvtHandler* handler, const wxString& url, int id = wxID_ANY);
    // Cancels a running transfer and waits for its worker; an unclaimed data file is removed.
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Settings, before Start.
    void SetStorage(HttpStorage storage);
    // The folder of the temporary file of File storage; it should be private to the user.
    void SetTempFolder(const wxString& folder);
    // A larger answer fails the request.
    void SetMaxSize(long long bytes);
    // The request fails when nothing arrives for this long (connecting included).
    void SetTimeout(long milliseconds);
    // The request fails when it has not ended this long after its start, however steadily
    // its bytes come; 0, the default, sets no such limit.
    void SetTimeLimit(long milliseconds);
    // Asks for the headers only (HEAD).
    void SetHeadOnly(bool headOnly);

    // Starts the transfer once; an Active state event follows, then exactly one of Completed,
    // Failed or Cancelled.
    void Start();
    // Asks the worker to stop; the Cancelled event follows unless the transfer had ended.
    void Cancel();

    unsigned long GetSerial() const;
    HttpState GetState() const;
    // HTTP status of the last answer, 0 before one.
    int GetStatus() const;
    // From the answer's Content-Length; -1 while unknown.
    long long GetBytesExpectedToReceive() const;
    long long GetBytesReceived() const;

    // After the end of the transfer: the file name the server suggests (Content-Disposition,
    // else the last component of the address), a single safe name or empty.
    wxString GetSuggestedFileName() const;
    // Memory storage: the body.
    std::string GetData() const;
    // File storage: the temporary file holding the body. The caller moves it away; whatever is
    // left under this name when the request is destroyed is removed.
    wxString GetDataFile() const;
    // Why the request failed, for diagnostics.
    wxString GetErrorText() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};
