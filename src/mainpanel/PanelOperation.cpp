/*
 * Counts nested marks in the panel; the one that brings the count to zero tells Reports, if the
 * panel lives.
 */
#include "mainpanel/PanelOperation.h"
#include "mainpanel/Vardelo.h"

PanelOperation::PanelOperation(Vardelo& panel) : panel_(&panel)
{
    ++panel.OperationDepth;
}

PanelOperation::~PanelOperation()
{
    if (panel_ && --panel_->OperationDepth == 0)
        panel_->Reports.OperationsEnded();
}

bool Vardelo::OperationRunning() const
{
    return OperationDepth > 0;
}
