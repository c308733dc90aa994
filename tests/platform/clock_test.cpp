// The virtual clock of headless runs: it stops at the time limit, and reads that find no time passed move it on.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"

namespace {

class VirtualClock : public ::testing::Test {
protected:
  void SetUp() override { UseVirtualClock(true); }
  void TearDown() override {
    SetVirtualClockLimit(UINT64_MAX);
    UseVirtualClock(false);
  }
};

TEST_F(VirtualClock, NeverPassesTheLimit) {
  SetVirtualClockLimit(3000);
  SleepMs(1000);
  EXPECT_EQ(ClockMs(), 1000u);
  SleepMs(UINT32_MAX);  // a frame of weeks
  EXPECT_EQ(ClockMs(), 3000u);
  SleepMs(1);
  EXPECT_EQ(ClockMs(), 3000u);
  EXPECT_FALSE(PassVirtualTimeForRead());
  EXPECT_FALSE(PassVirtualTimeForRead());  // not even the 1 ms of a read
  EXPECT_EQ(ClockMs(), 3000u);
}

TEST_F(VirtualClock, AReadThatFindsNoTimePassedMovesItOnOneMillisecond) {
  EXPECT_FALSE(PassVirtualTimeForRead());  // the first read has nothing to compare with
  EXPECT_EQ(ClockMs(), 0u);
  EXPECT_TRUE(PassVirtualTimeForRead());
  EXPECT_TRUE(PassVirtualTimeForRead());
  EXPECT_EQ(ClockMs(), 2u);
  SleepMs(10);  // time passed by itself: the read adds nothing
  EXPECT_FALSE(PassVirtualTimeForRead());
  EXPECT_EQ(ClockMs(), 12u);
  UseVirtualClock(true);  // a new clock forgets the reads of the old one
  EXPECT_FALSE(PassVirtualTimeForRead());
  EXPECT_EQ(ClockMs(), 0u);
}

TEST(RealClock, ReadsMoveNothing) {
  UseVirtualClock(false);
  EXPECT_FALSE(PassVirtualTimeForRead());
  EXPECT_FALSE(PassVirtualTimeForRead());
}

}  // namespace
