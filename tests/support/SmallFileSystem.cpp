/*
 * Mounts a tmpfs of a given size on a temporary folder and fills it block by block, so that a
 * caller chooses how many blocks stay free.
 */
#include "support/SmallFileSystem.h"

#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

// tmpfs counts whole pages.
constexpr size_t Block = 4096;

} // namespace

SmallFileSystem::SmallFileSystem(size_t bytes)
{
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = mount("tmpfs", dir_.Path().fn_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem()
{
    // Runs before the TempDir member is destroyed, so the folder is unmounted when it is removed;
    // MNT_DETACH works even with files still open there.
    if (mounted_)
        umount2(dir_.Path().fn_str(), MNT_DETACH);
}

void SmallFileSystem::FillLeaving(int blocks)
{
    const std::vector<char> block(Block, 'f');
    std::vector<wxString> fillers;
    for (int n = 0;; ++n) {
        const wxString path = dir_.Path() + wxString::Format(".filler%d", n);
        const int fd = open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            break;
        // A short or failed write ends the filling; its file is dropped so that the fillers are
        // whole blocks.
        const bool whole = write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
        close(fd);
        if (!whole) {
            unlink(path.fn_str());
            break;
        }
        fillers.push_back(path);
    }
    for (int k = 0; k < blocks && !fillers.empty(); ++k) {
        unlink(fillers.back().fn_str());
        fillers.pop_back();
    }
}
