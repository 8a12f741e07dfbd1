#include "app/VardeloApp.h"

wxIMPLEMENT_APP(VardeloApp);
