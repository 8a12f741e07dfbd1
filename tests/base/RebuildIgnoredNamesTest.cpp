/*
 * Runs a table of file names through IsIgnoredFileName, pairing the system and database names to
 * be skipped with near misses that must still count as ordinary files.
 */
#include "base/IgnoredFiles.h"

#include <gtest/gtest.h>

TEST(RebuildIgnoredNames, SystemAndDatabaseFilesAreIgnoredExactly)
{
    // Matching is exact and case-sensitive: "thumbs.db" and "Vardelo5.db-journal2" are not
    // ignored, while a "._" start is enough whatever follows.
    const std::pair<const char*, bool> cases[] = {
        {"._01  Beach.JPG", true},
        {"._", true},
        {".DS_Store", true},
        {"Thumbs.db", true},
        {"Vardelo5.db", true},
        {"Vardelo5.db-journal", true},
        {"Vardelo5.db-wal", true},
        {"Vardelo5.db-shm", true},
        {"RemoteVardelo5.db", true},
        {"RemoteVardelo5.db-journal", true},
        {"RemoteVardelo5.db-wal", true},
        {"RemoteVardelo5.db-shm", true},
        {"RemoteVardelo5.dat", true},
        {"thumbs.db", false},
        {".ds_store", false},
        {"vardelo5.db", false},
        {"Vardelo5.db-journal2", false},
        {"Vardelo5.db.bak", false},
        {"Vardelo4.db", false},
        {"remoteVardelo5.db", false},
        {"Remote", false},
        {"_.x", false},
        {".hidden.JPG", false},
        {"01  Beach.JPG", false},
        {"", false},
    };
    for (const auto& [name, ignored] : cases)
        EXPECT_EQ(IsIgnoredFileName(name), ignored) << name;
}
