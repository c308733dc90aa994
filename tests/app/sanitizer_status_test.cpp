// Under the sanitizers (the second half of tools/run-tests) a sanitizer report ends a program with a status of its
// own: a test that expects a script error (status 1) must not take a stop for undefined behaviour for one.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

// The status tools/run-tests gives the sanitizers (the conventional "internal software error").
constexpr int kSanitizerExitStatus = 70;

#if defined(__SANITIZE_ADDRESS__)
int AddOne(int x) { return x + 1; }

TEST(SanitizerReports, EndWithAStatusOfTheirOwn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  volatile int largest = INT_MAX;
  EXPECT_EXIT(std::exit(AddOne(largest) == 0 ? 0 : 1), ::testing::ExitedWithCode(kSanitizerExitStatus),
              "signed integer overflow");
}
#else
TEST(SanitizerReports, EndWithAStatusOfTheirOwn) { GTEST_SKIP() << "a build without the sanitizers"; }
#endif

}  // namespace
