// Reads the EXIF data of every JPEG given, or found below a folder given, and reports how many
// files per second the reader gets through, against a plain loop over the same files that
// opens each, reads its first 64 KiB once and closes it: the least any reader costs.
//
//   exif_read [-n PASSES] PATH...
//
// Prints the counts, then "exif_read_N measured reference ratio" (seconds).
#include "base/ExifReader.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool IsJpegName(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
        return static_cast<char>(std::tolower(c));
    });
    return ext == ".jpg" || ext == ".jpeg";
}

void Collect(const std::filesystem::path& path, std::vector<std::string>& files)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        for (auto it = std::filesystem::recursive_directory_iterator(path, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (error)
                break;
            if (it->is_regular_file(error) && IsJpegName(it->path()))
                files.push_back(it->path().string());
        }
    } else {
        files.push_back(path.string());
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    int passes = 1;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
            passes = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        Collect(argv[i], files);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [-n PASSES] PATH...\n", argv[0]);
        return 2;
    }
    std::sort(files.begin(), files.end());
    std::vector<wxString> paths;
    paths.reserve(files.size());
    for (const std::string& f : files)
        paths.push_back(wxString::FromUTF8(f));

    ExifReader reader;
    size_t loaded = 0;
    size_t dated = 0;
    std::vector<char> block(64 * 1024);
    size_t bytes = 0;
    const auto plainRead = [&](const std::string& file) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        const ssize_t n = read(fd, block.data(), block.size());
        bytes += n > 0 ? size_t(n) : 0;
        close(fd);
    };
    // Both meet the files in the page cache; each file is read by both in turn, so that what
    // else the machine does weighs on both alike.
    for (const std::string& file : files)
        plainRead(file);
    double seconds = 0;
    double reference = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < files.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            plainRead(files[i]);
            const auto middle = std::chrono::steady_clock::now();
            loaded += reader.Load(paths[i]) ? 1 : 0;
            dated += reader.Info->DateTimeOriginal[0] != '\0' ? 1 : 0;
            const auto end = std::chrono::steady_clock::now();
            reference += std::chrono::duration<double>(middle - start).count();
            seconds += std::chrono::duration<double>(end - middle).count();
        }
    }
    const size_t reads = files.size() * static_cast<size_t>(passes);
    std::printf("files: %zu (passes: %d, reads: %zu, up to the image data: %zu, dated: %zu)\n",
                files.size(), passes, reads, loaded, dated);
    std::printf("seconds: %.4f\n", seconds);
    std::printf("files per second: %.0f\n", seconds > 0 ? reads / seconds : 0.0);
    std::printf("exif_read_%zu %.4f %.4f %.2f\n", files.size(), seconds, reference,
                reference > 0 ? seconds / reference : 0.0);
    if (bytes == 0)
        std::fprintf(stderr, "the plain loop read nothing\n");
    return 0;
}
