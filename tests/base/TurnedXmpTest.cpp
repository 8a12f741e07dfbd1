/*
 * Builds JPEG APP1 segments around XMP packets, hands them to TurnedXmpSegment and compares the
 * bytes that come back. XmpSegment puts the header in front of a packet, and PacketOf checks the
 * length field and takes the header off again, so the expected results can be written as plain
 * packet text. The tests cover packets whose values are reset and swapped, input that has to come
 * back unchanged, and elements that carry attributes of their own.
 */
#include "base/TurnedXmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The text has 28 characters and the closing NUL belongs to the signature, so the length 29 is
// given explicitly; without it the string would end before the NUL.
const std::string Signature("http://ns.adobe.com/xap/1.0/\0", 29);

// The big-endian length counts its own two bytes and the data, but not the FF E1 marker. A packet
// of 300 bytes gives 329 bytes of data and a length of 331, stored as 01 4B. The field has 16
// bits, so a packet may have at most 65504 bytes.
Bytes XmpSegment(const std::string& packet)
{
    const std::string data = Signature + packet;
    Bytes segment = {0xFF, 0xE1, static_cast<unsigned char>((data.size() + 2) >> 8),
                     static_cast<unsigned char>(data.size() + 2)};
    segment.insert(segment.end(), data.begin(), data.end());
    return segment;
}

// A wrong length field gives a readable text in place of the packet, so the caller's comparison
// fails and shows the reason without a second check.
std::string PacketOf(const Bytes& segment)
{
    // The size is tested first: it makes sure that bytes 2 and 3 exist and that the subtraction
    // cannot wrap around.
    if (segment.size() < 4 + Signature.size() ||
        (size_t(segment[2]) << 8 | segment[3]) != segment.size() - 2)
        return "(the segment's length field is wrong)";
    return std::string(segment.begin() + 4 + long(Signature.size()), segment.end());
}

// Adds two newlines to the spaces, so Padding(40) is 42 bytes long.
std::string Padding(size_t spaces)
{
    return "\n" + std::string(spaces, ' ') + "\n";
}

// The three escaped bytes are the UTF-8 byte order mark. The quote after the last one is no hex
// digit, so the escape ends where it should.
const char Begin[] = "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n";
const char End[] = "<?xpacket end='w'?>";

} // namespace

// The orientation becomes 1 and the sizes change places where the sides do, in attribute and
// element form, under any prefix bound to the namespaces; every other byte stays, and a shorter
// value is made up for in the padding, or where there is none, in the segment's length.
TEST(TurnedXmpSegment, SetsTheOrientationAndSwapsTheSizesInThePacketsOwnBytes)
{
    // The percent marks are filled in later. This form mixes both kinds of quotes, has blanks
    // around one equals sign, and gives tiff:Make the value 'Orientation', which must not be taken
    // for the property.
    const std::string attributes =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf="
        "'http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about=''\n"
        " xmlns:tiff='http://ns.adobe.com/tiff/1.0/' xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"\n"
        " tiff:Orientation='%O' tiff:ImageWidth='%W' tiff:ImageLength='%H'\n"
        " exif:PixelXDimension=\"%X\" exif:PixelYDimension = \"%Y\" tiff:Make='Orientation'/>"
        "</rdf:RDF></x:xmpmeta>";
    // The same properties under the prefixes t and ex, with blanks around the width that have to
    // survive. OrientationNote starts like the property name, and its 6 must stay.
    const std::string elements =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf="
        "'http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about=''"
        " xmlns:t='http://ns.adobe.com/tiff/1.0/' xmlns:ex='http://ns.adobe.com/exif/1.0/'>\n"
        "<t:Orientation>%O</t:Orientation><t:ImageWidth> %W </t:ImageWidth>"
        "<t:ImageLength>%H</t:ImageLength><ex:PixelXDimension>%X</ex:PixelXDimension>"
        "<ex:PixelYDimension>%Y</ex:PixelYDimension><t:OrientationNote>6</t:OrientationNote>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    // Replaces the first occurrence of a mark, two characters, with a value of any length. A mark
    // that the text lacks is skipped, which the text without a length attribute relies on.
    const auto fill = [](std::string text, const std::string& o, const std::string& w,
                         const std::string& h, const std::string& x, const std::string& y) {
        const std::pair<const char*, std::string> values[] = {
            {"%O", o}, {"%W", w}, {"%H", h}, {"%X", x}, {"%Y", y}};
        for (const auto& [key, value] : values)
            if (text.find(key) != std::string::npos)
                text.replace(text.find(key), 2, value);
        return text;
    };
    std::string widthOnly = attributes;
    // 22 is the length of the erased attribute with its leading blank, so the attributes around it
    // stay correctly separated.
    widthOnly.erase(widthOnly.find(" tiff:ImageLength='%H'"), 22);
    struct Case {
        const char* name;
        std::string before;
        bool swap;
        std::string after;
    };
    // In the elements case 4032 and 480 differ in length, but the swap keeps their sum, so the
    // padding stays at 40. Where "06" becomes "1" one byte is freed: with padding it returns as a
    // blank just before End, without padding the packet is one byte shorter. With the length
    // missing the tiff width stays 4032, while the complete exif pair is still swapped.
    const Case cases[] = {
        {"attributes, a quarter turn",
         Begin + fill(attributes, "6", "4032", "3024", "640", "480") + Padding(40) + End, true,
         Begin + fill(attributes, "1", "3024", "4032", "480", "640") + Padding(40) + End},
        {"elements, a quarter turn, sizes of other lengths",
         Begin + fill(elements, "8", "4032", "480", "1024", "768") + Padding(40) + End, true,
         Begin + fill(elements, "1", "480", "4032", "768", "1024") + Padding(40) + End},
        {"a half turn keeps the sizes",
         Begin + fill(attributes, "3", "4032", "3024", "640", "480") + Padding(40) + End, false,
         Begin + fill(attributes, "1", "4032", "3024", "640", "480") + Padding(40) + End},
        {"a shorter value gives to the padding",
         Begin + fill(attributes, "06", "40", "30", "64", "48") + Padding(40) + End, true,
         Begin + fill(attributes, "1", "30", "40", "48", "64") + Padding(40) + " " + End},
        {"without padding the segment shrinks",
         fill(elements, "06", "40", "30", "64", "48"), true,
         fill(elements, "1", "30", "40", "48", "64")},
        {"only one size of a pair stays as it is",
         Begin + fill(widthOnly, "6", "4032", "", "640", "480") + Padding(40) + End, true,
         Begin + fill(widthOnly, "1", "4032", "", "480", "640") + Padding(40) + End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes segment = XmpSegment(c.before);
        // Stops the test if the built segment is not recognised, as the comparison after it would
        // then say nothing about the rewriting.
        ASSERT_TRUE(IsXmpSegment(segment.data(), segment.size()));
        EXPECT_EQ(PacketOf(TurnedXmpSegment(segment.data(), segment.size(), c.swap)), c.after);
    }
}

// Nothing changes in a packet that says nothing of the orientation or sizes, binds the
// property names to other namespaces, or is not the main packet.
TEST(TurnedXmpSegment, LeavesOtherPacketsAsTheyAre)
{
    // The prefix is the usual tiff but is bound to another address, so a search for the prefix
    // alone would wrongly change these values. Begin is made a string first because two character
    // arrays cannot be added.
    const std::string otherNamespace =
        std::string(Begin) +
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:Description xmlns:tiff='http://example.com/"
        "tiff/' tiff:Orientation='6' tiff:ImageWidth='40' tiff:ImageLength='30'/></x:xmpmeta>" +
        Padding(10) + End;
    const std::string nothing = std::string(Begin) +
                                "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>" + Padding(10) + End;
    // The whole segment is compared here, header included, not just the packet.
    for (const std::string& packet : {otherNamespace, nothing}) {
        const Bytes segment = XmpSegment(packet);
        EXPECT_EQ(TurnedXmpSegment(segment.data(), segment.size(), true), segment);
    }
    Bytes extension = XmpSegment(otherNamespace);
    // Past the 4 header bytes, index 23 of the signature is the slash after "xap". One changed
    // byte there is enough for the segment not to count as the main packet.
    extension[4 + 23] = 'X';
    EXPECT_FALSE(IsXmpSegment(extension.data(), extension.size()));
    EXPECT_EQ(TurnedXmpSegment(extension.data(), extension.size(), true), extension);
}

// An element typed by its attributes (rdf:datatype, as some writers put an integer) is reset and
// swapped like a plain one; an empty element, or one whose start tag never closes, is left.
TEST(TurnedXmpSegment, ResetsTypedElements)
{
    const std::string head =
        std::string(Begin) +
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf="
        "'http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about=''"
        " xmlns:tiff='http://ns.adobe.com/tiff/1.0/'>\n";
    const std::string tail = "</rdf:Description></rdf:RDF></x:xmpmeta>" + Padding(20) + End;
    const std::string integer = "rdf:datatype=\"http://www.w3.org/2001/XMLSchema#integer\"";
    // The typed sizes have a blank or a line break inside their start tags, which must be kept. In
    // the second case the value begins after the tag's real end, not after the bracket inside the
    // quotes. The 6 behind the empty element is not its content, so it stays.
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"typed orientation and sizes",
         "<tiff:Orientation " + integer + ">6</tiff:Orientation>\n<tiff:ImageWidth " + integer +
             " >4032</tiff:ImageWidth><tiff:ImageLength\n  " + integer +
             ">3024</tiff:ImageLength>",
         "<tiff:Orientation " + integer + ">1</tiff:Orientation>\n<tiff:ImageWidth " + integer +
             " >3024</tiff:ImageWidth><tiff:ImageLength\n  " + integer +
             ">4032</tiff:ImageLength>"},
        {"attributes of both quotes, a '>' inside one",
         "<tiff:Orientation a='x>y' b=\"z\">8</tiff:Orientation>",
         "<tiff:Orientation a='x>y' b=\"z\">1</tiff:Orientation>"},
        {"an empty element", "<tiff:Orientation " + integer + "/>6",
         "<tiff:Orientation " + integer + "/>6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes segment = XmpSegment(head + c.before + tail);
        const std::string turned = PacketOf(TurnedXmpSegment(segment.data(), segment.size(), true));
        // Cuts off the tail, whose padding may differ, and compares the rest. If the closing tag
        // were missing, find would return npos, the whole text would be compared and the check
        // would fail.
        EXPECT_EQ(turned.substr(0, turned.find("</rdf:Description>")), head + c.after);
        // The total size must be the same, since these packets have padding to take up any
        // difference.
        EXPECT_EQ(turned.size(), (head + c.before + tail).size());
    }
}
