// Test start-up for code that needs the toolkit's base and image handlers but no display.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 2;
    wxInitAllImageHandlers();
    return RUN_ALL_TESTS();
}
