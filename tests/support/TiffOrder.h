// Reads the 16- and 32-bit values of a TIFF block in the byte order its header names, for
// tests that find and damage entries of real camera files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TiffOrder {
public:
    // `tiff` is the file position of the TIFF header ("II" or "MM").
    TiffOrder(const std::vector<uint8_t>& bytes, size_t tiff)
        : bytes_(bytes), motorola_(bytes[tiff] == 'M')
    {
    }
    bool Motorola() const { return motorola_; }
    int Get16(size_t at) const
    {
        return motorola_ ? (bytes_[at] << 8) | bytes_[at + 1] : (bytes_[at + 1] << 8) | bytes_[at];
    }
    uint32_t Get32(size_t at) const
    {
        return motorola_ ? (uint32_t(Get16(at)) << 16) | uint32_t(Get16(at + 2))
                         : (uint32_t(Get16(at + 2)) << 16) | uint32_t(Get16(at));
    }

private:
    const std::vector<uint8_t>& bytes_;
    bool motorola_;
};
