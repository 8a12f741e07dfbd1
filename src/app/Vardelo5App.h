// The application object: registers the image formats, makes sure only one copy runs, and
// creates the main frame.
#pragma once

#include <wx/app.h>

#include <memory>

class SingleInstance;
class VardeloMain;

class Vardelo5App : public wxApp {
public:
    Vardelo5App();
    ~Vardelo5App() override;

    bool OnInit() override;
    int OnExit() override;

private:
    std::unique_ptr<SingleInstance> instance_;

    wxDECLARE_CLASS(Vardelo5App);
};

// Registers the image handlers the program relies on: XPM, PNG, JPEG and GIF.
void RegisterImageHandlers();

// Takes the one-copy lock. False, after "Only one copy of Vardelo can exist in the system",
// when another copy holds it; nothing else (the settings file included) is touched then.
bool ClaimSingleInstance(std::unique_ptr<SingleInstance>& instance);

// Creates and shows the main frame; null when the program must end (the user was told why).
VardeloMain* CreateMainWindow();

// The program's start: image handlers, the one-copy lock, then the main frame. False when the
// program must end; the user was told why.
bool StartProgram(std::unique_ptr<SingleInstance>& instance);
