// How a viewer beside its owner tells the owner that it closed or that its pictures changed,
// instead of being watched: each report calls the owner's handler once, on the window thread,
// through the event queue of the receiver the owner named, after the viewer's own handlers
// returned. Nothing reaches a receiver that went.
#pragma once

#include <wx/event.h>
#include <wx/weakref.h>

#include <functional>

class ViewerReport {
public:
    using Handler = std::function<void()>;
    // Runs a task once the viewer's handlers returned; the viewer's lifetime provides it.
    using Deferral = std::function<void(std::function<void()>)>;

    // Without a deferral a report leaves at once.
    explicit ViewerReport(Deferral deferral = Deferral());
    ViewerReport(const ViewerReport&) = delete;
    ViewerReport& operator=(const ViewerReport&) = delete;

    // Reports go to `handler` from now on, and no longer to an earlier receiver.
    void ConnectTo(wxEvtHandler& receiver, Handler handler);
    void Disconnect();
    bool ConnectedTo(const wxEvtHandler& receiver) const;
    // One report: the handler runs once for it. Reports sent before the first was taken each
    // come, in order.
    void Send();

private:
    Deferral deferral_;
    wxWeakRef<wxEvtHandler> receiver_;
    Handler handler_;
};
