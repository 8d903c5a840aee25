// Failed logins per address: counted within a window, then a block that ends.
#include "loginthrottle.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using devserver::LoginThrottle;

TEST(LoginThrottle, BlocksAnAddressWithTooManyRecentFailuresForAWhile)
{
    const QString ann = QStringLiteral("10.0.0.1");
    const QString bob = QStringLiteral("10.0.0.2");
    const LoginThrottle::Clock::time_point start{};
    LoginThrottle throttle(3, 60s, 60s);

    EXPECT_FALSE(throttle.recordFailure(ann, start));
    EXPECT_FALSE(throttle.recordFailure(ann, start + 10s));
    EXPECT_FALSE(throttle.recordFailure(bob, start + 20s)); // other addresses count apart
    EXPECT_FALSE(throttle.isBlocked(ann, start + 20s));
    EXPECT_TRUE(throttle.recordFailure(ann, start + 30s));
    EXPECT_TRUE(throttle.isBlocked(ann, start + 89s));
    EXPECT_FALSE(throttle.isBlocked(bob, start + 89s));
    EXPECT_FALSE(throttle.isBlocked(ann, start + 90s));
}

TEST(LoginThrottle, FailuresOlderThanTheWindowNoLongerCount)
{
    const QString ann = QStringLiteral("10.0.0.1");
    const LoginThrottle::Clock::time_point start{};
    LoginThrottle throttle(3, 60s, 60s);
    EXPECT_FALSE(throttle.recordFailure(ann, start));
    EXPECT_FALSE(throttle.recordFailure(ann, start + 30s));
    EXPECT_FALSE(throttle.recordFailure(ann, start + 60s)); // the first has left the window
    EXPECT_FALSE(throttle.recordFailure(ann, start + 200s)); // so have the next two
    EXPECT_FALSE(throttle.isBlocked(ann, start + 200s));
}
