/*
 * Checks bytes for strict UTF-8, decodes them, and cuts a byte stream into lines.
 * ReadTextFileLines reads a file in blocks and passes each to Add, which settles the byte-order
 * mark and hands the bytes on to Put; Put fills the current line and EndLine delivers it. The
 * splitter's state outlives each Add, so a line end or a mark may fall across two blocks. Finish
 * has to come after the last block, or an unended last line is lost.
 */
#include "platform/TextDecoding.h"

#include <wx/strconv.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

bool IsStrictUtf8(const char* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 fall through to the refusal: they could only begin overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // Written as a subtraction because i is below size here, so it cannot wrap, and the reads
        // below stay inside the data.
        if (size - i < length)
            return false;
        // Only the second byte's range depends on the lead; the others are plain continuations.
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        i += length;
    }
    return true;
}

wxString DecodeUtf8OrLatin1(const char* data, size_t size)
{
    if (size == 0)
        return wxString();
    if (IsStrictUtf8(data, size))
        return wxString::FromUTF8(data, size);
    return wxString(data, wxConvISO8859_1, size);
}

TextLineSplitter::TextLineSplitter(size_t maxLength, Take take)
    : maxLength_(maxLength), take_(std::move(take))
{
}

void TextLineSplitter::EndLine()
{
    // The callback gets a reference to the splitter's own buffer, cleared right after, so it must
    // copy a line it wants to keep.
    take_(line_, cut_);
    line_.clear();
    cut_ = false;
    pending_ = false;
}

namespace {

const char Mark[] = "\xEF\xBB\xBF";

} // namespace

void TextLineSplitter::Put(char c)
{
    // The CR has already ended the line; without this, CR LF would give an extra empty line.
    if (c == '\n' && afterCarriageReturn_) {
        afterCarriageReturn_ = false;
        return;
    }
    afterCarriageReturn_ = c == '\r';
    if (c == '\r' || c == '\n') {
        EndLine();
        return;
    }
    // Set even for a byte that is then dropped.
    pending_ = true;
    if (line_.size() < maxLength_)
        line_ += c;
    else
        cut_ = true;
}

void TextLineSplitter::Add(const char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (markMatched_ < 3) {
            if (data[i] == Mark[markMatched_]) {
                ++markMatched_;
                continue;
            }
            // No mark after all: the bytes taken for one belong to the line.
            const size_t held = markMatched_;
            markMatched_ = 3;
            for (size_t k = 0; k < held; ++k)
                Put(Mark[k]);
        }
        Put(data[i]);
    }
}

void TextLineSplitter::Finish()
{
    // A text of only EF BB ends undecided, and those two bytes become its last line.
    if (markMatched_ < 3) {
        const size_t held = markMatched_;
        markMatched_ = 3;
        for (size_t k = 0; k < held; ++k)
            Put(Mark[k]);
    }
    if (pending_)
        EndLine();
}

bool ReadTextFileLines(const wxString& path, size_t maxLength, const TextLineSplitter::Take& take)
{
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    TextLineSplitter splitter(maxLength, take);
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Lines delivered before the failure are not taken back, and the unfinished one is not
            // given.
            close(fd);
            return false;
        }
        splitter.Add(buffer, static_cast<size_t>(n));
    }
    close(fd);
    splitter.Finish();
    return true;
}
