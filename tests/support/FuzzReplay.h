// Replays the inputs kept from a fuzz target through its check: a broken promise fails the test
// and names the input.
#pragma once

#include "fuzz/FuzzSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The inputs of `folder`, in name order; a missing folder holds none.
inline void ReplayKeptInputs(const std::filesystem::path& folder,
                             void (*check)(const uint8_t*, size_t))
{
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        try {
            check(bytes.data(), bytes.size());
        } catch (const FuzzFault& fault) {
            ADD_FAILURE() << input.filename().string() << ": " << fault.what();
        }
    }
}
