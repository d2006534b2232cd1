#include "tk2v/platform/SingleInstance.h"
#include "support/RunningCopy.h"
#include "tk2v/platform/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::RaiseAnswer;
using platform::SingleInstance;

// Unique per test process, so parallel test runs do not meet each other's instances.
std::string uniqueName(const std::string& base) {
    return base + "-" + std::to_string(getpid());
}

// The displays named by the copies that asked since the last look; each is answered "not raised".
std::vector<std::string> askedFrom(SingleInstance& running) {
    std::vector<std::string> displays;
    running.answerRaiseRequests([&displays](const std::string& display) {
        displays.push_back(display);
        return RaiseAnswer{};
    });
    return displays;
}

TEST(SingleInstance, SecondCopyIsRefusedAndAsksTheFirstOnItsDisplay) {
    const std::string name = uniqueName("game");
    SingleInstance first;
    ASSERT_TRUE(first.acquire(name));
    EXPECT_TRUE(askedFrom(first).empty());
    {
        SingleInstance second;
        EXPECT_FALSE(second.acquire(name, ":3"));
    }
    EXPECT_EQ(askedFrom(first), std::vector<std::string>{":3"});
    EXPECT_TRUE(askedFrom(first).empty());

    SingleInstance third;
    EXPECT_FALSE(third.acquire(name));
    SingleInstance fourth;
    EXPECT_FALSE(fourth.acquire(name, "wayland-0"));
    EXPECT_EQ(askedFrom(first), (std::vector<std::string>{"", "wayland-0"}));
}

TEST(SingleInstance, NamesAreIndependentAndFreedOnDestruction) {
    const std::string name = uniqueName("game");
    // Past the socket address length: the ends differ only in their last character.
    const std::string longA = uniqueName(std::string(200, 'x') + "a");
    const std::string longB = uniqueName(std::string(200, 'x') + "b");
    {
        SingleInstance a, other, la, lb;
        ASSERT_TRUE(a.acquire(name));
        EXPECT_TRUE(other.acquire(uniqueName("tool")));
        EXPECT_TRUE(la.acquire(longA));
        EXPECT_TRUE(lb.acquire(longB));
        SingleInstance again;
        EXPECT_FALSE(again.acquire(longA));
        EXPECT_TRUE(askedFrom(a).empty());
        EXPECT_TRUE(askedFrom(other).empty());
        EXPECT_EQ(askedFrom(la).size(), 1u);
        EXPECT_TRUE(askedFrom(lb).empty());
    }
    SingleInstance later;
    EXPECT_TRUE(later.acquire(name));
    // Acquiring anew gives up the old claim first.
    EXPECT_TRUE(later.acquire(uniqueName("renamed")));
    SingleInstance next;
    EXPECT_TRUE(next.acquire(name));
}

// The copy that asked learns what the running copy did: raised its window, or not and where its window
// is; a running copy that goes without answering gives no answer.
TEST(SingleInstance, TheCopyThatAskedLearnsWhatTheRunningCopyDid) {
    const std::string name = uniqueName("answered");
    for (const RaiseAnswer& given :
         {RaiseAnswer{true, ":1"}, RaiseAnswer{false, ":1"}, RaiseAnswer{false, ""}}) {
        RunningCopy running(name, given);
        ASSERT_TRUE(running.holdsName());
        SingleInstance second;
        ASSERT_FALSE(second.acquire(name, ":2"));
        const RaiseAnswer answer = second.awaitAnswer();
        EXPECT_EQ(answer.raised, given.raised);
        EXPECT_EQ(answer.display, given.display);
        EXPECT_EQ(running.askedFrom(), std::vector<std::string>{":2"});
    }
    std::optional<SingleInstance> gone;
    ASSERT_TRUE(gone.emplace().acquire(name));
    SingleInstance second;
    ASSERT_FALSE(second.acquire(name, ":2"));
    gone.reset();
    const RaiseAnswer answer = second.awaitAnswer();
    EXPECT_FALSE(answer.raised);
    EXPECT_EQ(answer.display, "");
}

TEST(SingleInstance, DisplayNamesAreComparedWithoutScreenAndLocalHost) {
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {":1", ":1", true},
        {":1", ":1.0", true},
        {"unix:1.2", ":1", true},
        {":1", ":2", false},
        {":1", ":10", false},
        {"otherhost:1", ":1", false},
        {"wayland-0", "wayland-0", true},
        {"", "", false},
        {":1", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::sameDisplay(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(platform::sameDisplay(c.b, c.a), c.same) << c.b << " " << c.a;
    }
}

} // namespace
