/*
 * Checks TSpecList, a list that copies records of one fixed size into its own nodes: insertion
 * before a node or at the end, lookup by position from either end, removal from the head as an
 * event queue does, and what a refused allocation leaves behind. Comparing the heap's InUse before
 * and after shows Finalize frees every node still held.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_base.h"

namespace {

struct Record {
  int32_t type;
  int64_t value;
};

// Walks head to tail; TBag_Spec gives the node's own copy of the record.
std::vector<int32_t> Types(const TSpecList& list) {
  std::vector<int32_t> types;
  for (TListNode* n = TSpecList_Head(&list); n != nullptr; n = TSpecList_Next(&list, n)) {
    types.push_back(static_cast<Record*>(TBag_Spec(n))->type);
  }
  return types;
}

TEST(SpecListTest, FirstInFirstOutWithInsertionsAndLookups) {
  int64_t before = nfkit::Heap::Kit().InUse();
  TSpecList list;
  ASSERT_EQ(TSpecList_Initialize(&list, sizeof(Record)), NF_OK);
  for (int32_t i = 1; i <= 3; ++i) {
    Record r{i, int64_t{i} << 40};
    // A null position appends, so the list holds 1, 2, 3 in order.
    ASSERT_EQ(TSpecList_InsertBefore(&list, &r, nullptr), NF_OK);
  }
  Record first{0, 0};
  ASSERT_EQ(TSpecList_InsertBefore(&list, &first, TSpecList_Head(&list)), NF_OK);
  Record middle{9, 0};
  // Index 2 of 0, 1, 2, 3 is the record of type 2, so 9 goes between 1 and 2.
  ASSERT_EQ(TSpecList_InsertBefore(&list, &middle, TSpecList_At(&list, 2)), NF_OK);
  EXPECT_EQ(Types(list), (std::vector<int32_t>{0, 1, 9, 2, 3}));
  EXPECT_EQ(TSpecList_Count(&list), 5);
  EXPECT_EQ(static_cast<Record*>(TBag_Spec(TSpecList_At(&list, -1)))->type, 3);
  // Negative positions count from the tail: -1 is the last of five and -5 the first, while 5 and
  // -6 fall outside.
  EXPECT_EQ(static_cast<Record*>(TBag_Spec(TSpecList_At(&list, -5)))->type, 0);
  EXPECT_EQ(TSpecList_At(&list, 5), nullptr);
  EXPECT_EQ(TSpecList_At(&list, -6), nullptr);

  // Taking from the head as an event queue does.
  std::vector<int32_t> taken;
  while (TListNode* head = TSpecList_Head(&list)) {
    Record r{};
    // The record is copied out before its node is removed, and the value check later reads that
    // copy.
    TBag_GetSpec(head, &r);
    TList_Remove(&list, head);
    taken.push_back(r.type);
    if (r.type == 2) {
      EXPECT_EQ(r.value, int64_t{2} << 40);
    }
  }
  EXPECT_EQ(taken, (std::vector<int32_t>{0, 1, 9, 2, 3}));
  EXPECT_EQ(TSpecList_Count(&list), 0);
  // Taking the last node also clears the tail.
  EXPECT_EQ(list.tail, nullptr);

  Record again{7, 0};
  ASSERT_EQ(TSpecList_InsertBefore(&list, &again, nullptr), NF_OK);
  TSpecList_Finalize(&list);
  EXPECT_EQ(nfkit::Heap::Kit().InUse(), before);
}

TEST(SpecListTest, AFullHeapRefusesTheRecordAndKeepsTheList) {
  TSpecList list;
  TSpecList_Initialize(&list, 64);
  char record[64] = {};
  ASSERT_EQ(TSpecList_InsertBefore(&list, record, nullptr), NF_OK);
  // Only 32 bytes of room are left, fewer than a 64-byte record needs, so the second insert is
  // refused.
  nfkit::Heap::Kit().SetLimit(nfkit::Heap::Kit().InUse() + 32);
  EXPECT_EQ(TSpecList_InsertBefore(&list, record, nullptr), NF_E_NOMEMORY);
  nfkit::Heap::Kit().SetLimit(0);
  EXPECT_EQ(TSpecList_Count(&list), 1);
  TSpecList_Finalize(&list);
}

}  // namespace
