// Hands memory back to the system. Decoded pictures and whole picture files are large and
// short-lived: left to the allocator's defaults, their freed space stays with the process and
// swells its resident memory long after the window that needed them went.
#pragma once

// From now on, blocks of a large size are given back to the system as soon as they are freed.
// Any thread, any number of times.
void ReturnLargeBlocksWhenFreed();
// Gives the free memory the allocator holds back to the system.
void ReturnFreeMemory();
