// A picture's XMP packet made to describe the picture once it is turned: its orientation 1,
// and its pixel sizes exchanged where the sides are. Only the values change; every other byte
// of the packet stays, and a packet that grows shorter keeps its length by giving the bytes to
// its own padding where it has one.
#pragma once

#include <cstddef>
#include <vector>

// True for an APP1 segment (whole, from its 0xFF) that holds the main XMP packet.
bool IsXmpSegment(const unsigned char* segment, size_t size);

// The XMP segment (whole, from its 0xFF) with tiff:Orientation set to 1 and, when `swapSides`,
// tiff:ImageWidth with tiff:ImageLength and exif:PixelXDimension with exif:PixelYDimension
// exchanged, in attribute or element form (typed or not), whatever prefix the packet binds to
// their namespaces; an orientation or size that is not a number is left as it stands. The
// segment as it was when nothing applies.
std::vector<unsigned char> TurnedXmpSegment(const unsigned char* segment, size_t size,
                                            bool swapSides);
