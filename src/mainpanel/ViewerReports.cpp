/*
 * Numbers each wait from a counter that only goes up, so that a report can be matched to the wait
 * it belongs to. Arrived takes a current report at once or puts its viewer into held_.
 * OperationsEnded posts a single TakeHeld, which works through held_ from the front.
 */
#include "mainpanel/ViewerReports.h"

#include "base/ViewerReport.h"

#include <algorithm>

ViewerReports::ViewerReports(Busy busy) : busy_(std::move(busy)) {}

void ViewerReports::Await(Viewer viewer, ViewerReport& report, Take take)
{
    Forget(viewer);
    Awaited& awaited = Of(viewer);
    awaited.connection = ++lastConnection_;
    awaited.take = std::move(take);
    // The report is taken through this object's own queue, which goes with it.
    report.ConnectTo(*this, [this, viewer, connection = awaited.connection] {
        Arrived(viewer, connection);
    });
}

void ViewerReports::Forget(Viewer viewer)
{
    Of(viewer) = Awaited();
    held_.erase(std::remove(held_.begin(), held_.end(), viewer), held_.end());
}

void ViewerReports::ForgetAll()
{
    for (Awaited& awaited : awaited_)
        awaited = Awaited();
    held_.clear();
}

bool ViewerReports::Awaits(Viewer viewer) const
{
    return Of(viewer).connection != 0;
}

bool ViewerReports::Holds(Viewer viewer) const
{
    return std::find(held_.begin(), held_.end(), viewer) != held_.end();
}

void ViewerReports::Arrived(Viewer viewer, uint64_t connection)
{
    // Forget sets the number to 0 and a new Await raises it, so a late report numbered 3 is
    // dropped once 4 is current.
    if (Of(viewer).connection != connection)
        return;
    if (busy_() || !held_.empty()) {
        // Behind the reports that came first.
        if (!Holds(viewer))
            held_.push_back(viewer);
        // Not busy here means that older reports still wait, so a take must be posted for them.
        if (!busy_())
            OperationsEnded();
        return;
    }
    // A copy: taking the report may await the viewer anew or forget it.
    const Take take = Of(viewer).take;
    take();
}

void ViewerReports::OperationsEnded()
{
    if (held_.empty() || takePosted_)
        return;
    takePosted_ = true;
    CallAfter([this] { TakeHeld(); });
}

void ViewerReports::TakeHeld()
{
    takePosted_ = false;
    while (!held_.empty() && !busy_()) {
        const Viewer viewer = held_.front();
        // Removed before it is taken, since the take may itself change held_.
        held_.erase(held_.begin());
        const Take take = Of(viewer).take;
        if (take)
            take();
    }
}
