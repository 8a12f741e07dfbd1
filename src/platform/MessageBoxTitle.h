// The toolkit leaves a message box untitled when it is given its own default caption
// ("Message"); the boxes of this program carry the title they are given.
#pragma once

#include <wx/string.h>

// While it lives, a message box that the toolkit shows without a title gets `title`. Boxes
// opened inside another box's loop get the title of the innermost scope.
class MessageBoxTitle {
public:
    explicit MessageBoxTitle(const wxString& title);
    ~MessageBoxTitle();
    MessageBoxTitle(const MessageBoxTitle&) = delete;
    MessageBoxTitle& operator=(const MessageBoxTitle&) = delete;
};
