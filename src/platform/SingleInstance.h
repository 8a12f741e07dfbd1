// One running copy per user: a lock in the data folder (tests give each run its own folder).
#pragma once

#include <memory>

class wxSingleInstanceChecker;

class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    // True when another copy of the program holds the lock.
    bool IsAnotherRunning() const;

private:
    std::unique_ptr<wxSingleInstanceChecker> checker_;
};
