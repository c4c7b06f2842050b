/*
 * Checks that the shared message bus delivers by type and respects unsubscribing, also in
 * mid-delivery, and checks caption colours and Windows versions. A TlxSubscription unsubscribes
 * when it is destroyed or reset.
 */
#include <gtest/gtest.h>

#include "kit/CaptionColor.h"
#include "kit/MessageManager.h"

namespace lx {
namespace {

struct Ping {
  int value;
};
struct Other {};

TEST(MessageManagerTest, DeliversByTypeAndStopsAfterUnsubscribe) {
  auto& bus = TlxMessageManager::Default();
  std::vector<int> got;
  int others = 0;
  {
    TlxSubscription a(bus.Subscribe<Ping>([&](const Ping& p) { got.push_back(p.value); }));
    TlxSubscription b(bus.Subscribe<Other>([&](const Other&) { ++others; }));
    bus.SendMessage(Ping{7});
  }
  bus.SendMessage(Ping{8});
  bus.SendMessage(Other{});
  EXPECT_EQ(got, std::vector<int>{7});
  EXPECT_EQ(others, 0);
}

TEST(MessageManagerTest, SubscriberRemovedDuringDeliveryIsNotCalled) {
  auto& bus = TlxMessageManager::Default();
  int secondCalls = 0;
  TlxSubscription second;
  // Subscribed before second so that it is called first; it refers to second, which the next line
  // fills.
  TlxSubscription first(bus.Subscribe<Ping>([&](const Ping&) { second.Reset(); }));
  second = TlxSubscription(bus.Subscribe<Ping>([&](const Ping&) { ++secondCalls; }));
  bus.SendMessage(Ping{1});
  EXPECT_EQ(secondCalls, 0);
}

TEST(CaptionColorTest, ConvertsArgbAndRecognisesWindows11) {
  EXPECT_EQ(ArgbToColorRef(0xFF363636u), 0x00363636u);
  // Alpha is dropped and red and blue change places; the grey above could not show that.
  EXPECT_EQ(ArgbToColorRef(0x80112233u), 0x00332211u);
  EXPECT_FALSE(IsWindows11Version(10, 0, 19045));
  EXPECT_TRUE(IsWindows11Version(10, 0, 22000));
  EXPECT_FALSE(IsWindows11Version(10, 0, 21999));
  // A minor version above 0 outweighs the low build number.
  EXPECT_TRUE(IsWindows11Version(10, 1, 100));
  EXPECT_FALSE(IsWindows11Version(6, 3, 30000));
}

}  // namespace
}  // namespace lx
