#include "platform/netfront/base/heap.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/netfront/include/app/nf_base.h"

namespace {

// Gives the account a limit of `bytes` above what it holds now, and takes it off afterwards.
class HeapLimit {
 public:
  explicit HeapLimit(int64_t bytes) {
    nfkit::Heap::Kit().SetLimit(nfkit::Heap::Kit().InUse() + bytes);
  }
  ~HeapLimit() { nfkit::Heap::Kit().SetLimit(0); }
};

TEST(HeapTest, AllocationsAreAccountedAndReleased) {
  nfkit::Heap& heap = nfkit::Heap::Kit();
  int64_t before = heap.InUse();
  void* block = nfkit::Allocate(1000);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(heap.InUse(), before + 1000);
  block = nfkit::Reallocate(block, 5000);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(heap.InUse(), before + 5000);
  nfkit::Free(block);
  EXPECT_EQ(heap.InUse(), before);
}

TEST(HeapTest, NothingPassesTheLimit) {
  HeapLimit limit(4096);
  nfkit::Heap& heap = nfkit::Heap::Kit();
  int64_t before = heap.InUse();
  EXPECT_EQ(nfkit::Allocate(4096), nullptr);  // the block's size word does not fit any more
  EXPECT_EQ(heap.InUse(), before);

  void* block = nfkit::Allocate(2500);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(nfkit::Reallocate(block, 8000), nullptr);  // the old block stays
  EXPECT_EQ(String_NewCSLength(static_cast<char*>(block), 2000), nullptr);
  nfkit::Free(block);
  EXPECT_EQ(heap.InUse(), before);

  using Vector = std::vector<char, nfkit::KitAllocator<char>>;
  EXPECT_THROW(Vector(10000), std::bad_alloc);
  EXPECT_EQ(heap.InUse(), before);
}

// A ceiling holds below the limit while it lives; the lowest of nested ones wins, and the one
// outside is in force again once the inner one ends.
TEST(HeapTest, ACeilingHoldsBelowTheLimitWhileItLives) {
  HeapLimit limit(10000);
  nfkit::Heap& heap = nfkit::Heap::Kit();
  const int64_t base = heap.InUse();
  nfkit::Reservation held;
  {
    nfkit::HeapCeiling ceiling(base + 4000);
    EXPECT_EQ(heap.Room(), 4000);
    EXPECT_FALSE(held.Resize(4001));
    EXPECT_TRUE(held.Resize(3000));
    {
      nfkit::HeapCeiling higher(base + 9000);  // does not lift the one in force
      EXPECT_EQ(heap.Room(), 1000);
      nfkit::HeapCeiling lower(base + 3500);
      EXPECT_EQ(heap.Room(), 500);
    }
    EXPECT_EQ(heap.Room(), 1000);
    nfkit::HeapCeiling below(base + 1000);  // below what is held: nothing more, nothing lost
    EXPECT_EQ(heap.Room(), 0);
    EXPECT_FALSE(held.Resize(3001));
    EXPECT_EQ(held.Bytes(), 3000);
    {
      nfkit::HeapCeilingLifted lifted;  // only the limit holds
      EXPECT_EQ(heap.Room(), 7000);
    }
    EXPECT_EQ(heap.Room(), 0);
  }
  EXPECT_EQ(heap.Room(), 7000);
  EXPECT_TRUE(held.Resize(9000));
}

TEST(HeapTest, ReservationsFollowTheirSizeAndKeepTheOldOnePastTheLimit) {
  HeapLimit limit(1000);
  nfkit::Heap& heap = nfkit::Heap::Kit();
  int64_t before = heap.InUse();
  {
    nfkit::Reservation reservation;
    EXPECT_TRUE(reservation.Resize(600));
    EXPECT_FALSE(reservation.Resize(1200));
    EXPECT_EQ(reservation.Bytes(), 600);
    EXPECT_EQ(heap.InUse(), before + 600);
    EXPECT_TRUE(reservation.Resize(100));
    EXPECT_EQ(heap.InUse(), before + 100);
    heap.ResetPeak();
    EXPECT_EQ(heap.Peak(), before + 100);
  }
  EXPECT_EQ(heap.InUse(), before);
}

}  // namespace
