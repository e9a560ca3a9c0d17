// Name lookup: the ticket table, and the lookup through a fake resolver (the one real lookup is of
// localhost, which never leaves this machine).
#include "platform/netfront/include/port/slim_dns_peers.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/socket.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "browser/port/port_seams.h"

namespace tessar::port {
namespace {

// What the fake resolver answers: null for an unknown name, else these addresses.
struct FakeResolver {
  // When false, FakeGetHostByName returns null, as a resolver does for a name it doesn't know.
  bool known = true;
  // Copied into the hostent on each call. A test sets AF_INET6 and 16 to check that non-IPv4
  // answers are refused.
  int address_type = AF_INET;
  int address_length = 4;
  // Sixteen bytes fit either family. V4 fills only the first four and leaves the rest zero.
  std::vector<std::array<char, 16>> addresses;
  // Every name handed to the fake, in call order. It shows whether a lookup happened and which
  // bytes it was given.
  std::vector<std::string> asked;
  // The hostent handed out, and the storage it points into.
  std::vector<char*> list;
  struct hostent entry {};
} g_resolver;

struct hostent* FakeGetHostByName(const char* name) {
  // Recorded before known is checked, so refused lookups are counted too.
  g_resolver.asked.push_back(name);
  if (!g_resolver.known) return nullptr;
  // Rebuilt on each call, so addresses changed between calls show up in the next answer.
  g_resolver.list.clear();
  for (auto& address : g_resolver.addresses) g_resolver.list.push_back(address.data());
  // The list ends with a null entry, as a hostent's address list does.
  g_resolver.list.push_back(nullptr);
  g_resolver.entry.h_addrtype = g_resolver.address_type;
  g_resolver.entry.h_length = g_resolver.address_length;
  g_resolver.entry.h_addr_list = g_resolver.list.data();
  return &g_resolver.entry;
}

std::array<char, 16> V4(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
  return {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
}

class DnsPeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh resolver for each test, so asked and the addresses don't carry over.
    g_resolver = FakeResolver{};
    // Lookups go to the fake. TearDown restores the defaults, so the localhost test below uses the
    // system resolver.
    Seams().gethostbyname = &FakeGetHostByName;
    ASSERT_EQ(slimDNSInitializePeer(nullptr, nullptr, &tickets_), 0);
    ASSERT_NE(tickets_, nullptr);
  }
  void TearDown() override { Seams() = DefaultSeams(); }

  int32_t Request(const std::string& name) {
    // The name's size is passed without its terminator, so the length alone marks where the name
    // ends.
    return slimDNSRequestResolvePeer(tickets_, name.data(), static_cast<int32_t>(name.size()));
  }

  void* tickets_ = nullptr;
};

TEST_F(DnsPeersTest, EightTicketsLowestFreeFirst) {
  for (int32_t i = 0; i < SLIM_DNS_TICKETS; ++i) {
    // Tickets are numbered in order from 0 while the table fills. The request after
    // SLIM_DNS_TICKETS of them gets SLIM_E_NOSLOT.
    ASSERT_EQ(Request("host" + std::to_string(i)), i);
  }
  EXPECT_EQ(Request("ninth"), SLIM_E_NOSLOT);

  // Freed in the order 5 then 3, yet the next requests get 3 and then 5: the lowest free ticket
  // always goes first.
  slimDNSRequestCancelPeer(tickets_, 5);
  slimDNSRequestCancelPeer(tickets_, 3);
  // A freed ticket answers -1. A held one not yet resolved, like 4, answers 0.
  EXPECT_EQ(slimDNSIsResolvedPeer(tickets_, 3), -1);
  EXPECT_EQ(slimDNSIsResolvedPeer(tickets_, 4), 0);
  EXPECT_EQ(Request("again"), 3);
  EXPECT_EQ(slimDNSIsResolvedPeer(tickets_, 3), 0);
  EXPECT_EQ(Request("and again"), 5);
}

TEST_F(DnsPeersTest, InitializeEmptiesEveryTicket) {
  ASSERT_EQ(Request("a"), 0);
  // Initialising again over a live table empties the ticket that was held.
  ASSERT_EQ(slimDNSInitializePeer(nullptr, nullptr, &tickets_), 0);
  EXPECT_EQ(slimDNSIsResolvedPeer(tickets_, 0), -1);
}

TEST_F(DnsPeersTest, TicketNumbersOutsideTheTableAreRefused) {
  // 8 is the first number past an eight-ticket table. Each call must refuse the ticket, and
  // cancelling it must do nothing.
  for (int32_t ticket : {-1, 8, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(ticket);
    EXPECT_EQ(slimDNSIsResolvedPeer(tickets_, ticket), -1);
    TSlimIPAddress record{};
    EXPECT_EQ(slimDNSGetAddressPeer(tickets_, ticket, &record, 1, nullptr), -1);
    slimDNSRequestCancelPeer(tickets_, ticket);
  }
  // None of these calls reached the resolver.
  EXPECT_TRUE(g_resolver.asked.empty());
}

struct LengthCase {
  int32_t length;
  bool accepted;
};

TEST_F(DnsPeersTest, NameLengthsOneTo254) {
  // 300 bytes, so every length tried is backed by real characters.
  const std::string name(300, 'n');
  const LengthCase cases[] = {{-1, false}, {0, false}, {1, true}, {254, true}, {255, false}};
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.length);
    const int32_t ticket = slimDNSRequestResolvePeer(tickets_, name.data(), c.length);
    if (!c.accepted) {
      EXPECT_EQ(ticket, -1);
      continue;
    }
    ASSERT_GE(ticket, 0);
    TSlimIPAddress record{};
    // The result is ignored; the call makes the lookup, so asked then shows exactly the first
    // length bytes.
    slimDNSGetAddressPeer(tickets_, ticket, &record, 1, nullptr);
    EXPECT_EQ(g_resolver.asked.back(), name.substr(0, static_cast<size_t>(c.length)));
    // Cancelled so each accepted case finds the table empty.
    slimDNSRequestCancelPeer(tickets_, ticket);
  }
  // A null name or a null table is refused.
  EXPECT_EQ(slimDNSRequestResolvePeer(tickets_, nullptr, 3), -1);
  EXPECT_EQ(slimDNSRequestResolvePeer(nullptr, "abc", 3), -1);
}

// A name that starts with NUL would leave its slot looking free, and the next request would be
// handed the same ticket.
TEST_F(DnsPeersTest, NameStartingWithNulIsRefused) {
  // The literal's length of 5 counts the leading NUL.
  EXPECT_EQ(slimDNSRequestResolvePeer(tickets_, "\0host", 5), -1);
  EXPECT_EQ(slimDNSRequestResolvePeer(tickets_, "\0", 1), -1);
  // Tickets 0 and 1 are still free, so neither refused name took a slot.
  EXPECT_EQ(Request("next"), 0);
  EXPECT_EQ(Request("after"), 1);
}

TEST_F(DnsPeersTest, EmptyTicketIsNotLookedUp) {
  TSlimIPAddress record{};
  // Ticket 0 was never requested: -1 without a lookup.
  EXPECT_EQ(slimDNSGetAddressPeer(tickets_, 0, &record, 1, nullptr), -1);
  EXPECT_TRUE(g_resolver.asked.empty());
}

TEST_F(DnsPeersTest, UnknownNameAndNonIpv4AnswersAreNotFound) {
  const int32_t ticket = Request("nowhere.invalid");
  TSlimIPAddress record{};
  // The answer changes with the fake between calls, so each call looks the name up again.
  g_resolver.known = false;
  EXPECT_EQ(slimDNSGetAddressPeer(tickets_, ticket, &record, 1, nullptr), SLIM_E_NOTFOUND);
  g_resolver.known = true;
  g_resolver.address_type = AF_INET6;
  g_resolver.address_length = 16;
  // One all-zero 16-byte address of type AF_INET6.
  g_resolver.addresses = {std::array<char, 16>{}};
  EXPECT_EQ(slimDNSGetAddressPeer(tickets_, ticket, &record, 1, nullptr), SLIM_E_NOTFOUND);
  g_resolver.address_type = AF_INET;
  // AF_INET with a 16-byte length is still refused: type and length must both be IPv4's.
  EXPECT_EQ(slimDNSGetAddressPeer(tickets_, ticket, &record, 1, nullptr), SLIM_E_NOTFOUND);
}

TEST_F(DnsPeersTest, RecordsInResolverOrderUpToTheRoomGiven) {
  g_resolver.addresses = {V4(10, 0, 0, 1), V4(10, 0, 0, 2), V4(10, 0, 0, 3)};
  const int32_t ticket = Request("three.example");
  TSlimIPAddress records[4];
  // Bytes filled with 0xEE show which ones the call writes. Flags start at 7 and become 0 only for
  // records written.
  memset(records, 0xEE, sizeof records);
  int32_t flags[4] = {7, 7, 7, 7};

  // With room for one, only the first of three answers is written and the count is 1.
  EXPECT_EQ(slimDNSGetAddressPeer(tickets_, ticket, records, 1, flags), 1);
  EXPECT_EQ(records[0].kind, SLIM_IP_V4);
  EXPECT_EQ(records[0].address[3], 1);
  EXPECT_EQ(records[0].address[4], 0) << "the rest of the record is cleared";
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(records[1].kind, static_cast<int32_t>(0xEEEEEEEE)) << "no room was given for it";
  EXPECT_EQ(flags[1], 7);

  // With room for four, all three answers come back in the resolver's order, and flags[3] keeps
  // its 7.
  EXPECT_EQ(slimDNSGetAddressPeer(tickets_, ticket, records, 4, flags), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(records[i].kind, SLIM_IP_V4);
    EXPECT_EQ(records[i].address[0], 10);
    EXPECT_EQ(records[i].address[3], i + 1);
    EXPECT_EQ(flags[i], 0);
  }
  EXPECT_EQ(flags[3], 7);
  // A null record array is refused.
  EXPECT_EQ(slimDNSGetAddressPeer(tickets_, ticket, nullptr, 1, nullptr), -1);
}

TEST(DnsPeersRealResolverTest, LocalhostResolves) {
  // No fixture here, so the seams are the defaults and localhost goes to the system resolver. A
  // fresh table hands out ticket 0.
  void* tickets = nullptr;
  ASSERT_EQ(slimDNSInitializePeer(nullptr, nullptr, &tickets), 0);
  const int32_t ticket = slimDNSRequestResolvePeer(tickets, "localhost", 9);
  ASSERT_EQ(ticket, 0);
  TSlimIPAddress record{};
  int32_t flag = 7;
  ASSERT_EQ(slimDNSGetAddressPeer(tickets, ticket, &record, 1, &flag), 1);
  EXPECT_EQ(record.kind, SLIM_IP_V4);
  EXPECT_EQ(record.address[0], 127);
  EXPECT_EQ(flag, 0);
  slimDNSRequestCancelPeer(tickets, ticket);
}

}  // namespace
}  // namespace tessar::port
