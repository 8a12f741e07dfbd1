// AFCP trailers, which some programs put behind a picture's image: a header of 12 bytes (the
// signature "AXS!" for big-endian numbers or "AXS*" for little-endian ones, a version, the
// number of entries and a checksum), entries of 12 bytes (a tag, a size and the absolute file
// offset of the entry's data), the data, and as the file's last 12 bytes a closing record (the
// signature, the header's absolute offset and a checksum). Its offsets count from the file's
// first byte, so they move with every change of length before the trailer.
#pragma once

#include "base/PictureRewrite.h"

#include <cstdint>
#include <vector>

// The patches, at the old positions of the fields they change, that keep the trailer's
// offsets pointing at its own bytes when every byte of the picture from `movedFrom` on moves
// by `shift`: the header's offset in the closing record and every entry's offset that points
// behind `movedFrom`. None when the open picture (of `fileSize` bytes) ends in no trailer, the
// trailer stands before `movedFrom`, or its closing record does not lead to its header:
// offsets that are already wrong are left as they are.
std::vector<TailPatch> AfcpOffsetPatches(int picture, int64_t fileSize, int64_t movedFrom,
                                         int64_t shift);
