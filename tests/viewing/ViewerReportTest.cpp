#include "base/ViewerReport.h"
#include "viewing/ViewerLifetime.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <memory>
#include <vector>

namespace {

void DeliverQueued()
{
    wxTheApp->ProcessPendingEvents();
}

class ViewerReportTest : public ::testing::Test {
protected:
    ViewerReportTest()
    {
        window = new wxFrame(nullptr, wxID_ANY, "viewer");
        lifetime = std::make_unique<ViewerLifetime>(*window);
        report = std::make_unique<ViewerReport>(
            [this](std::function<void()> task) { lifetime->WhenIdle(std::move(task)); });
    }
    ~ViewerReportTest() override
    {
        report.reset();
        lifetime.reset();
        if (window)
            window->Destroy();
        DeliverQueued();
    }

    wxFrame* window = nullptr;
    std::unique_ptr<ViewerLifetime> lifetime;
    std::unique_ptr<ViewerReport> report;
    wxEvtHandler receiver;
    std::vector<int> taken;
};

} // namespace

// The owner takes a report in its own queue, once per report, never inside the sender's call.
TEST_F(ViewerReportTest, EachReportReachesTheReceiverOnceThroughItsQueue)
{
    report->ConnectTo(receiver, [this] { taken.push_back(1); });
    EXPECT_TRUE(report->ConnectedTo(receiver));
    report->Send();
    EXPECT_TRUE(taken.empty());
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<int>{1});
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<int>{1});
    report->Send();
    report->Send();
    DeliverQueued();
    EXPECT_EQ(taken, (std::vector<int>{1, 1, 1}));
}

// Sent from inside one of the viewer's handlers (a question's event loop may run the owner's
// queue), the report leaves only once the last handler returned.
TEST_F(ViewerReportTest, AReportSentInsideAHandlerLeavesWhenTheLastOneReturned)
{
    report->ConnectTo(receiver, [this] { taken.push_back(1); });
    {
        const ViewerLifetime::Busy outer(*lifetime);
        {
            const ViewerLifetime::Busy inner(*lifetime);
            report->Send();
        }
        DeliverQueued();
        EXPECT_TRUE(taken.empty());
    }
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<int>{1});
}

// Reports go where the viewer was last connected; none reach a receiver that went, even one
// already queued for it, nor a disconnected one.
TEST_F(ViewerReportTest, ReportsGoToTheLastReceiverAndNeverToOneThatWent)
{
    auto first = std::make_unique<wxEvtHandler>();
    report->ConnectTo(*first, [this] { taken.push_back(1); });
    report->Send();
    first.reset();
    DeliverQueued();
    EXPECT_TRUE(taken.empty());
    report->Send();
    DeliverQueued();
    EXPECT_TRUE(taken.empty());

    wxEvtHandler second;
    report->ConnectTo(receiver, [this] { taken.push_back(2); });
    report->ConnectTo(second, [this] { taken.push_back(3); });
    EXPECT_FALSE(report->ConnectedTo(receiver));
    report->Send();
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<int>{3});
    report->Disconnect();
    report->Send();
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<int>{3});
}

// The handler travels with the report: a viewer that went after sending is still heard of.
TEST_F(ViewerReportTest, AReportOutlivesTheViewerThatSentIt)
{
    report->ConnectTo(receiver, [this] { taken.push_back(1); });
    report->Send();
    report.reset();
    DeliverQueued();
    EXPECT_EQ(taken, std::vector<int>{1});
}
