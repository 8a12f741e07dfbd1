// A "Patience" notice with a gauge while a long load runs.
#pragma once

class LoadingDTX {
public:
    int ExpectedSeconds = 0;

    void CopyFrom(const LoadingDTX& other) { *this = other; }
};
