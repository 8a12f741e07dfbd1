// The toolkit's critical complaints (its failed assertions) while the counter lives; they are
// still printed as before.
#pragma once

#include <string>
#include <vector>

class ToolkitCriticals {
public:
    ToolkitCriticals();
    ~ToolkitCriticals();
    ToolkitCriticals(const ToolkitCriticals&) = delete;
    ToolkitCriticals& operator=(const ToolkitCriticals&) = delete;

    const std::vector<std::string>& Messages() const { return messages_; }

private:
    static void Record(const char* domain, int level, const char* message, void* self);

    std::vector<std::string> messages_;
    unsigned handler_ = 0;
};
