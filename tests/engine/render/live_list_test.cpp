// The live list under the effects: whichever member leaves (the last one, the
// first, one being destroyed), the others keep their places right.
#include "engine/render/live_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks that a list whose members each carry their own slot keeps every slot's index equal to
// that member's place in iteration, whoever leaves. The parameterized test adds four members,
// takes them out in the order a case gives, by remove or by forget, and after each departure walks
// the list to compare places and remaining ids. A second test joins and leaves twice with the same
// member.
struct Member {
  int id = 0;
  tb::LiveSlot slot;
  tb::LiveSlot& live_slot() { return slot; }
};

struct LeaveCase {
  const char* name;
  std::vector<int> leave;  // ids, in order
  bool forget;             // destroyed rather than hidden
};

class RenderLiveListLeaving : public testing::TestWithParam<LeaveCase> {};

TEST_P(RenderLiveListLeaving, KeepsEveryOtherMembersPlace) {
  // Sized in full before anyone joins: growing the vector later would move the members and their
  // slots while the list still refers to them.
  std::vector<Member> members(4);
  tb::LiveList<Member> list;
  for (std::size_t i = 0; i < members.size(); ++i) {
    members[i].id = static_cast<int>(i);
    list.expect(members[i].slot);
    list.add(members[i]);
  }
  std::vector<int> left = {0, 1, 2, 3};
  for (int id : GetParam().leave) {
    Member& leaving = members[static_cast<std::size_t>(id)];
    if (GetParam().forget) {
      list.forget(leaving.slot);
      EXPECT_FALSE(leaving.slot.expected);
    } else {
      list.remove(leaving.slot);
    }
    EXPECT_EQ(leaving.slot.index, tb::LiveSlot::none);
    left.erase(std::find(left.begin(), left.end(), id));

    std::vector<int> seen;
    std::size_t place = 0;
    list.for_each([&](Member& m) {
      seen.push_back(m.id);
      EXPECT_EQ(m.slot.index, place) << "member " << m.id;
      ++place;
    });
    // The visiting order is left open, so ids are sorted before the comparison; only the match
    // between index and place is strict.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, left);
  }
}

INSTANTIATE_TEST_SUITE_P(LiveList, RenderLiveListLeaving,
                         testing::Values(LeaveCase{"LastFirst", {3, 2, 1, 0}, false},
                                         LeaveCase{"FirstFirst", {0, 1, 2, 3}, false},
                                         LeaveCase{"MiddleThenEnds", {1, 3, 0, 2}, false},
                                         LeaveCase{"DestroyedLastFirst", {3, 2, 1, 0}, true},
                                         LeaveCase{"DestroyedMiddleFirst", {2, 0, 3, 1}, true}),
                         [](const testing::TestParamInfo<LeaveCase>& p) { return std::string(p.param.name); });

TEST(RenderLiveList, LeavingTwiceOrJoiningTwiceChangesNothing) {
  Member a, b;
  a.id = 1;
  b.id = 2;
  tb::LiveList<Member> list;
  list.add(a);
  list.add(a);
  list.add(b);
  EXPECT_EQ(list.size(), 2u);
  list.remove(a.slot);
  list.remove(a.slot);
  EXPECT_EQ(list.size(), 1u);
  // b moves from place 1 to 0 when a leaves, and the second removal of a must not take b out.
  EXPECT_EQ(b.slot.index, 0u);
}

}  // namespace
