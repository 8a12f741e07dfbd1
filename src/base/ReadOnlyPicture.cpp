#include "base/ReadOnlyPicture.h"

#include "platform/FileSystem.h"
#include "platform/PathStatus.h"

namespace {

bool IsReadOnly(const wxString& path, unsigned mode)
{
    // Root may write anything: the mode bits tell what the user wants for the picture.
    return (mode & S_IWUSR) == 0 || !IsWritableByUser(path);
}

} // namespace

bool IsReadOnlyPicture(const wxString& path, const struct stat& st)
{
    return IsReadOnly(path, st.st_mode);
}

bool IsReadOnlyPicture(const wxString& path)
{
    PathStatus status;
    return StatusOf(path, status, true) && IsReadOnly(path, status.mode);
}
