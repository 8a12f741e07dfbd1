#include "support/ToolkitCriticals.h"

// The few calls of the toolkit's base library used here, declared as its C interface defines
// them.
extern "C" {
typedef void (*GLogFunc)(const char* domain, int level, const char* message, void* data);
unsigned g_log_set_handler(const char* domain, int levels, GLogFunc handler, void* data);
void g_log_remove_handler(const char* domain, unsigned handler);
void g_log_default_handler(const char* domain, int level, const char* message, void* data);
}

namespace {
// GLogLevelFlags' G_LOG_LEVEL_CRITICAL: what a failed g_return_if_fail reports.
constexpr int CriticalLevel = 1 << 3;
constexpr const char* ToolkitDomain = "Gtk";
} // namespace

ToolkitCriticals::ToolkitCriticals()
    : handler_(g_log_set_handler(ToolkitDomain, CriticalLevel, &ToolkitCriticals::Record, this))
{
}

ToolkitCriticals::~ToolkitCriticals()
{
    g_log_remove_handler(ToolkitDomain, handler_);
}

void ToolkitCriticals::Record(const char* domain, int level, const char* message, void* self)
{
    static_cast<ToolkitCriticals*>(self)->messages_.push_back(message ? message : "");
    g_log_default_handler(domain, level, message, nullptr);
}
