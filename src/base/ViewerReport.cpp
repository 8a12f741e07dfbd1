#include "base/ViewerReport.h"

ViewerReport::ViewerReport(Deferral deferral) : deferral_(std::move(deferral)) {}

void ViewerReport::ConnectTo(wxEvtHandler& receiver, Handler handler)
{
    receiver_ = &receiver;
    handler_ = std::move(handler);
}

void ViewerReport::Disconnect()
{
    receiver_ = nullptr;
    handler_ = Handler();
}

bool ViewerReport::ConnectedTo(const wxEvtHandler& receiver) const
{
    return receiver_.get() == &receiver;
}

void ViewerReport::Send()
{
    const auto post = [this] {
        // The handler travels by value: the receiver takes it even after this viewer went.
        if (receiver_ && handler_)
            receiver_->CallAfter(handler_);
    };
    if (deferral_)
        deferral_(post);
    else
        post();
}
