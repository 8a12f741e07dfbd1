#include "mainpanel/ViewerReports.h"
#include "base/ViewerReport.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void DeliverQueued()
{
    wxTheApp->ProcessPendingEvents();
}

class ViewerReportsTest : public ::testing::Test {
protected:
    void AwaitAll()
    {
        reports.Await(Viewer::Matrix, matrix, [this] { taken.push_back("matrix"); });
        reports.Await(Viewer::SlideShow, show, [this] { taken.push_back("show"); });
        reports.Await(Viewer::EnlargedView, view, [this] { taken.push_back("view"); });
    }

    bool operationRunning = false;
    ViewerReports reports{[this] { return operationRunning; }};
    ViewerReport matrix, show, view;
    std::vector<std::string> taken;
};

} // namespace

TEST_F(ViewerReportsTest, AReportIsTakenInTheQueueWhileNoOperationRuns)
{
    AwaitAll();
    EXPECT_TRUE(reports.Awaits(Viewer::Matrix));
    EXPECT_FALSE(reports.Awaits(Viewer::FoundFolders));
    view.Send();
    EXPECT_TRUE(taken.empty());
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<std::string>{"view"});
}

// Reports that come while an operation runs wait for its end, in the order they came, and are
// taken after the call that ended it returned; one that comes then waits behind them.
TEST_F(ViewerReportsTest, ReportsDuringAnOperationAreTakenInOrderAfterItsEnd)
{
    AwaitAll();
    operationRunning = true;
    show.Send();
    matrix.Send();
    show.Send();
    DeliverQueued();
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(reports.Holds(Viewer::SlideShow));
    EXPECT_TRUE(reports.Holds(Viewer::Matrix));
    operationRunning = false;
    reports.OperationsEnded();
    view.Send();
    EXPECT_TRUE(taken.empty());
    DeliverQueued();
    EXPECT_EQ(taken, (std::vector<std::string>{"show", "matrix", "view"}));
    EXPECT_FALSE(reports.Holds(Viewer::SlideShow));
}

// A report taken after an operation may start another: those behind it wait for that one.
TEST_F(ViewerReportsTest, AnOperationStartedByATakenReportHoldsTheRest)
{
    reports.Await(Viewer::Matrix, matrix, [this] {
        taken.push_back("matrix");
        operationRunning = true;
    });
    reports.Await(Viewer::SlideShow, show, [this] { taken.push_back("show"); });
    operationRunning = true;
    matrix.Send();
    show.Send();
    DeliverQueued();
    operationRunning = false;
    reports.OperationsEnded();
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<std::string>{"matrix"});
    EXPECT_TRUE(reports.Holds(Viewer::SlideShow));
    operationRunning = false;
    reports.OperationsEnded();
    DeliverQueued();
    EXPECT_EQ(taken, (std::vector<std::string>{"matrix", "show"}));
}

// A viewer forgotten is not heard of, one held included; a viewer awaited anew is heard of
// only through its new report, not through the window it replaces.
TEST_F(ViewerReportsTest, OnlyTheViewerAwaitedLastIsHeardOf)
{
    AwaitAll();
    operationRunning = true;
    view.Send();
    DeliverQueued();
    reports.Forget(Viewer::EnlargedView);
    EXPECT_FALSE(reports.Awaits(Viewer::EnlargedView));
    EXPECT_FALSE(reports.Holds(Viewer::EnlargedView));
    operationRunning = false;
    reports.OperationsEnded();
    view.Send();
    DeliverQueued();
    EXPECT_TRUE(taken.empty());

    ViewerReport newMatrix;
    reports.Await(Viewer::Matrix, newMatrix, [this] { taken.push_back("new matrix"); });
    matrix.Send();
    DeliverQueued();
    EXPECT_TRUE(taken.empty());
    newMatrix.Send();
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<std::string>{"new matrix"});

    reports.ForgetAll();
    newMatrix.Send();
    show.Send();
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<std::string>{"new matrix"});
}

// The panel goes with its reports: nothing queued for it runs afterwards.
TEST_F(ViewerReportsTest, NothingReachesReportsThatWent)
{
    auto gone = std::make_unique<ViewerReports>([] { return false; });
    gone->Await(Viewer::Matrix, matrix, [this] { taken.push_back("matrix"); });
    matrix.Send();
    gone.reset();
    matrix.Send();
    DeliverQueued();
    EXPECT_TRUE(taken.empty());
}
