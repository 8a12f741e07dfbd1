// Sizes of the controls for the display the panel runs on.
#include "mainpanel/Vardelo.h"

bool Vardelo::AdjustLayout()
{
    return true;
}
