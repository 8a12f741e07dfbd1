/*
 * Declares a small application class whose OnInit opens its window.
 */
#pragma once

#include <wx/app.h>

class VardeloApp : public wxApp {
public:
    bool OnInit() override;
};
