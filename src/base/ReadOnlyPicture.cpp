#include "base/ReadOnlyPicture.h"

#include "platform/FileSystem.h"

bool IsReadOnlyPicture(const wxString& path, const struct stat& st)
{
    // Root may write anything: the mode bits tell what the user wants for the picture.
    return (st.st_mode & S_IWUSR) == 0 || !IsWritableByUser(path);
}

bool IsReadOnlyPicture(const wxString& path)
{
    struct stat st {};
    return StatusOfPath(path, st) && IsReadOnlyPicture(path, st);
}
