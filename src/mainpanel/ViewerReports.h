// The panel's end of what the windows beside it report: each viewer the panel waits for tells
// it when it closed or changed its pictures, and the panel takes the report in its own event
// queue. While an operation of the panel runs (its message boxes and progress run nested event
// loops), a report waits, in the order the reports came, until the last operation ended, so
// that nothing rearranges the panel under an operation still on the stack.
#pragma once

#include <wx/event.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class ViewerReport;

enum class Viewer { Matrix, SlideShow, EnlargedView, FoundFolders };

class ViewerReports : public wxEvtHandler {
public:
    using Busy = std::function<bool()>;
    using Take = std::function<void()>;

    // `busy` tells whether an operation runs.
    explicit ViewerReports(Busy busy);

    // The reports that `report` sends go to `take` from now on; those of an earlier window of
    // the same kind, and one held for it, no longer do.
    void Await(Viewer viewer, ViewerReport& report, Take take);
    // No report of the viewer is taken any more, one held included.
    void Forget(Viewer viewer);
    void ForgetAll();
    bool Awaits(Viewer viewer) const;
    // A report of the viewer came while an operation ran and waits for its end.
    bool Holds(Viewer viewer) const;
    // The last operation ended: the reports held are taken once the event that ended it returned.
    void OperationsEnded();

private:
    struct Awaited {
        uint64_t connection = 0; // 0: not awaited
        Take take;
    };

    void Arrived(Viewer viewer, uint64_t connection);
    void TakeHeld();
    Awaited& Of(Viewer viewer) { return awaited_[static_cast<size_t>(viewer)]; }
    const Awaited& Of(Viewer viewer) const { return awaited_[static_cast<size_t>(viewer)]; }

    Busy busy_;
    std::array<Awaited, 4> awaited_{};
    std::vector<Viewer> held_;
    uint64_t lastConnection_ = 0;
    bool takePosted_ = false;
};
