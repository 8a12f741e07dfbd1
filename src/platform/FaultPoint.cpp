/*
 * Holds three replaceable callbacks and calls them at named sites; with none set, FaultPoint does
 * nothing and InjectedError returns 0. Each lives in a function-local static, so it is constructed
 * on first use, whatever the order of static initialization.
 */
#include "platform/FaultPoint.h"

#include <utility>

namespace {
std::function<void(const char*)>& Hook()
{
    static std::function<void(const char*)> hook;
    return hook;
}

std::function<int(const char*)>& ErrorHook()
{
    static std::function<int(const char*)> hook;
    return hook;
}

std::function<int(const char*, const char*)>& PathErrorHook()
{
    static std::function<int(const char*, const char*)> hook;
    return hook;
}
} // namespace

void FaultPoint(const char* site)
{
    if (Hook())
        Hook()(site);
}

void SetFaultHook(std::function<void(const char* site)> hook)
{
    Hook() = std::move(hook);
}

int InjectedError(const char* site)
{
    return ErrorHook() ? ErrorHook()(site) : 0;
}

void SetErrorHook(std::function<int(const char* site)> hook)
{
    ErrorHook() = std::move(hook);
}

int InjectedError(const char* site, const char* path)
{
    // The path hook is asked first; a result of 0 falls through to the hook that knows only the
    // site.
    if (PathErrorHook())
        if (const int error = PathErrorHook()(site, path))
            return error;
    return InjectedError(site);
}

void SetPathErrorHook(std::function<int(const char* site, const char* path)> hook)
{
    PathErrorHook() = std::move(hook);
}
