/*
 * Runs all tests between preparing the platform and finishing it.
 */
#include "support/platform.hpp"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    kortest::preparePlatform();
    int result = RUN_ALL_TESTS();
    kortest::finishPlatform();
    return result;
}
