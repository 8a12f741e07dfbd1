#include "mainpanel/PanelOperation.h"
#include "mainpanel/Vardelo.h"

PanelOperation::PanelOperation(Vardelo& panel) : panel_(&panel)
{
    ++panel.OperationDepth;
}

PanelOperation::~PanelOperation()
{
    if (panel_)
        --panel_->OperationDepth;
}

bool Vardelo::OperationRunning() const
{
    return OperationDepth > 0;
}
