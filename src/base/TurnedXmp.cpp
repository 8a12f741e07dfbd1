/*
 * Rewrites the orientation and pixel sizes in a JPEG's XMP segment by plain text search, without
 * an XML parser, so that untouched properties keep their bytes. TurnedXmpSegment first asks
 * IsXmpSegment whether the segment is one, then finds the prefixes bound to the TIFF and EXIF
 * namespaces, since a packet may choose its own. The places of the values are gathered as edits
 * against the original packet, sorted and applied in one pass. Whatever does not match the
 * expected forms is skipped, and with no edits the segment comes back as it was.
 */
#include "base/TurnedXmp.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The main packet's signature, its NUL included.
const char XmpSignature[] = "http://ns.adobe.com/xap/1.0/";
const size_t SignatureSize = sizeof XmpSignature;
// 0xFF, the marker and the length field.
const size_t SegmentHeader = 4;

const char TiffNamespace[] = "http://ns.adobe.com/tiff/1.0/";
const char ExifNamespace[] = "http://ns.adobe.com/exif/1.0/";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character of an XML name other than the prefix's colon.
bool IsNamePart(char c)
{
    // Where char is signed, a UTF-8 byte is negative and would fail the test against 0x80 below
    // without this cast.
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           c == '_' || c == '-' || c == '.' || u >= 0x80;
}

size_t SkipSpaces(const std::string& text, size_t at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

bool IsDecimal(const std::string& text)
{
    // Digits alone pass, so "-600", "6.0" and an empty value are left untouched. Ten digits are
    // enough for 4294967295, the largest 32-bit value.
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The prefixes the packet binds to the namespace `uri`.
std::vector<std::string> Prefixes(const std::string& packet, const std::string& uri)
{
    std::vector<std::string> prefixes;
    const std::string declaration = "xmlns:";
    for (size_t at = packet.find(declaration); at != std::string::npos;
         at = packet.find(declaration, at + 1)) {
        // The match must begin a name: the tail of a longer one, as in "my-xmlns:", is no
        // declaration.
        if (at > 0 && (IsNamePart(packet[at - 1]) || packet[at - 1] == ':'))
            continue;
        const size_t nameAt = at + declaration.size();
        size_t p = nameAt;
        while (p < packet.size() && IsNamePart(packet[p]))
            ++p;
        const std::string prefix = packet.substr(nameAt, p - nameAt);
        p = SkipSpaces(packet, p);
        if (prefix.empty() || p >= packet.size() || packet[p] != '=')
            continue;
        p = SkipSpaces(packet, p + 1);
        if (p >= packet.size() || (packet[p] != '"' && packet[p] != '\''))
            continue;
        const size_t end = packet.find(packet[p], p + 1);
        // A prefix declared again on another element is listed once. Listed twice, it would yield
        // the same edits twice, and their overlap would make TurnedXmpSegment give up all changes.
        if (end != std::string::npos && packet.compare(p + 1, end - p - 1, uri) == 0 &&
            std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end())
            prefixes.push_back(prefix);
    }
    return prefixes;
}

// Where the start tag whose name ends at `at` closes: its '>', behind whatever attributes it
// has (an element typed with rdf:datatype is one); npos for an empty-element tag or one that
// does not close.
size_t StartTagEnd(const std::string& packet, size_t at)
{
    // Each round steps over one attribute, quoted value included, so a '>' inside a value is not
    // taken for the end of the tag.
    for (;;) {
        const size_t p = SkipSpaces(packet, at);
        if (p >= packet.size())
            return std::string::npos;
        if (packet[p] == '>')
            return p;
        // An attribute needs a space before it, so p == at means the tag's name or the last value
        // runs straight into something else. The '/' of an empty-element tag fails the name test.
        if (p == at || !IsNamePart(packet[p]))
            return std::string::npos;
        size_t q = p;
        while (q < packet.size() && (IsNamePart(packet[q]) || packet[q] == ':'))
            ++q;
        q = SkipSpaces(packet, q);
        if (q >= packet.size() || packet[q] != '=')
            return std::string::npos;
        q = SkipSpaces(packet, q + 1);
        if (q >= packet.size() || (packet[q] != '"' && packet[q] != '\''))
            return std::string::npos;
        const size_t close = packet.find(packet[q], q + 1);
        if (close == std::string::npos)
            return std::string::npos;
        at = close + 1;
    }
}

// Offsets into the packet, end being one past the last character.
struct Span {
    size_t begin;
    size_t end;
};

// Where the values of the property `name` ("prefix:Local") stand: the text of an attribute
// (name="value") or of an element without children (<name>value</name>, attributes such as
// rdf:datatype allowed in its start tag), spaces around it left out.
std::vector<Span> Values(const std::string& packet, const std::string& name)
{
    std::vector<Span> spans;
    for (size_t at = packet.find(name); at != std::string::npos; at = packet.find(name, at + 1)) {
        const size_t after = at + name.size();
        // The name must end here: a search for "tiff:Orientation" also hits the start of any
        // longer name.
        if (at == 0 || after >= packet.size() || IsNamePart(packet[after]) ||
            packet[after] == ':')
            continue;
        const char before = packet[at - 1];
        // An opening '<' means the element form, a space the attribute form. A closing tag has '/'
        // before the name and falls through both.
        if (before == '<') {
            const size_t open = StartTagEnd(packet, after);
            if (open == std::string::npos)
                continue;
            const size_t close = packet.find("</" + name, open + 1);
            // The next '<' must be the element's own closing tag; a child element or a comment in
            // between rules the value out.
            if (close == std::string::npos || packet.find('<', open + 1) != close)
                continue;
            size_t begin = SkipSpaces(packet, open + 1);
            size_t end = close;
            while (end > begin && IsSpace(packet[end - 1]))
                --end;
            spans.push_back({begin, end});
        } else if (IsSpace(before)) {
            size_t p = SkipSpaces(packet, after);
            if (p >= packet.size() || packet[p] != '=')
                continue;
            p = SkipSpaces(packet, p + 1);
            if (p >= packet.size() || (packet[p] != '"' && packet[p] != '\''))
                continue;
            const size_t end = packet.find(packet[p], p + 1);
            if (end != std::string::npos)
                spans.push_back({p + 1, end});
        }
    }
    return spans;
}

// The span refers to the original packet, so edits can be collected in any order without shifting
// one another.
struct Edit {
    Span span;
    std::string text;
};

std::string TextOf(const std::string& packet, const Span& span)
{
    return packet.substr(span.begin, span.end - span.begin);
}

// The values of two properties of the namespace exchanged, where each stands once and both
// are numbers.
void Exchange(const std::string& packet, const char* uri, const char* first, const char* second,
              std::vector<Edit>& edits)
{
    for (const std::string& prefix : Prefixes(packet, uri)) {
        const std::vector<Span> a = Values(packet, prefix + ":" + first);
        const std::vector<Span> b = Values(packet, prefix + ":" + second);
        // With a property missing or repeated there is no telling which two values belong
        // together, so the pair is left alone.
        if (a.size() != 1 || b.size() != 1)
            continue;
        const std::string textA = TextOf(packet, a[0]);
        const std::string textB = TextOf(packet, b[0]);
        if (!IsDecimal(textA) || !IsDecimal(textB) || textA == textB)
            continue;
        // Each place takes the other's text: width 4000 and length 3000 become width 3000 and
        // length 4000.
        edits.push_back({a[0], textB});
        edits.push_back({b[0], textA});
    }
}

} // namespace

bool IsXmpSegment(const unsigned char* segment, size_t size)
{
    // The size is tested first, so the reads behind it stay within the segment. EXIF data uses the
    // same 0xFF 0xE1 marker, so the signature has to decide.
    return size >= SegmentHeader + SignatureSize && segment[0] == 0xFF && segment[1] == 0xE1 &&
           std::memcmp(segment + SegmentHeader, XmpSignature, SignatureSize) == 0;
}

std::vector<unsigned char> TurnedXmpSegment(const unsigned char* segment, size_t size,
                                            bool swapSides)
{
    // A full copy from the start: each early return below hands back the segment unchanged.
    std::vector<unsigned char> out(segment, segment + size);
    if (!IsXmpSegment(segment, size))
        return out;
    const size_t packetAt = SegmentHeader + SignatureSize;
    const std::string packet(segment + packetAt, segment + size);
    std::vector<Edit> edits;
    // Unlike the sizes, every orientation found is set, however often it occurs. One that is
    // already 1 makes no edit.
    for (const std::string& prefix : Prefixes(packet, TiffNamespace))
        for (const Span& span : Values(packet, prefix + ":Orientation"))
            if (IsDecimal(TextOf(packet, span)) && TextOf(packet, span) != "1")
                edits.push_back({span, "1"});
    if (swapSides) {
        Exchange(packet, TiffNamespace, "ImageWidth", "ImageLength", edits);
        Exchange(packet, ExifNamespace, "PixelXDimension", "PixelYDimension", edits);
    }
    if (edits.empty())
        return out;
    // Edits were gathered by property, not by position, while the loop below copies the packet
    // from front to back.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.span.begin < b.span.begin; });
    std::string turned;
    size_t copied = 0;
    for (const Edit& edit : edits) {
        // Overlapping edits cannot both be applied, so none is.
        if (edit.span.begin < copied)
            return out;
        // Copies the text between the last edit and this one. With "4000" at 100 to 104 and "600"
        // at 120 to 123 exchanged, it takes 0 to 100, "600", 104 to 120, "4000", then the rest
        // from 123.
        turned.append(packet, copied, edit.span.begin - copied);
        turned += edit.text;
        copied = edit.span.end;
    }
    turned.append(packet, copied, std::string::npos);
    // The sizes only change places and the orientation's digits become one, so the packet can
    // only grow shorter: its padding before the trailer makes up for it.
    const size_t edited = turned.size() - (packet.size() - copied);
    const size_t trailer = turned.rfind("<?xpacket end=");
    // The spaces go in only when the trailer lies behind the last edit. An orientation "06" made
    // "1" leaves one space to add; "6" made "1" leaves none. Without a trailer the segment simply
    // gets shorter.
    if (trailer != std::string::npos && trailer >= edited)
        turned.insert(trailer, packet.size() - turned.size(), ' ');
    out.resize(packetAt);
    out.insert(out.end(), turned.begin(), turned.end());
    // The length is stored high byte first and counts itself but not the two marker bytes: a
    // segment of 1000 bytes stores 998, as 0x03 and 0xE6.
    out[2] = static_cast<unsigned char>((out.size() - 2) >> 8);
    out[3] = static_cast<unsigned char>(out.size() - 2);
    return out;
}
