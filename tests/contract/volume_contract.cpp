#include <gtest/gtest.h>

#include <cstdint>

#include "contract/world.h"

namespace {

// No volume of that number is there: no numbers, and the system says why.
TEST(SystemContract, AVolumeThatIsNotThereGivesItsErrorAndNoNumbers) {
    auto world = makeWorld();
    std::uint32_t disk = 77, partition = 77, error = 0;
    EXPECT_FALSE(world->platform().system.volumeNumbers("HarddiskVolume4000", disk, partition, error));
    EXPECT_EQ(error, 2u); // ERROR_FILE_NOT_FOUND
    EXPECT_EQ(disk, 77u);
    EXPECT_EQ(partition, 77u);
}

} // namespace
