/*
 * Resolves host names for the kit through one fixed table of ticket slots, each holding a name as
 * text, where an empty text marks a free slot. Initialization clears the table and hands out its
 * address as the tickets handle. A request copies the name into the first free slot and returns
 * its index, and the address call resolves that slot's name through the seams' gethostbyname.
 * Cancelling empties the slot, and the server, mode, port, retry and timeout setters accept their
 * arguments and change nothing.
 */
#include "platform/netfront/include/port/slim_dns_peers.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

#include "browser/port/port_seams.h"

namespace {

// The one table every handle from slimDNSInitializePeer points at; cleared there, so every slot
// starts free.
TSlimDNSTickets sDNSTickets;

// The ticket's text, or null for a missing table or a number outside 0 to 7.
char* TicketOf(void* tickets, int32_t ticket) {
  if (tickets == nullptr || ticket < 0 || ticket >= SLIM_DNS_TICKETS) return nullptr;
  return (*static_cast<TSlimDNSTickets*>(tickets))[ticket];
}

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

extern "C" {

int32_t slimDNSInitializePeer(void*, void*, void** tickets) {
  memset(sDNSTickets, 0, sizeof sDNSTickets);
  if (tickets != nullptr) *tickets = &sDNSTickets;
  return 0;
}

int32_t slimDNSRequestResolvePeer(void* tickets, const char* name, int32_t length) {
  // The name is copied by length, not up to a terminator, so length must not exceed the bytes the
  // name holds.
  if (tickets == nullptr || name == nullptr || length < 1 || length > SLIM_DNS_NAME_MAX) return -1;
  // Its slot would look free, and the next request would be handed the same ticket.
  if (name[0] == '\0') return -1;
  for (int32_t ticket = 0; ticket < SLIM_DNS_TICKETS; ++ticket) {
    char* text = TicketOf(tickets, ticket);
    if (!IsEmpty(text)) continue;
    memcpy(text, name, static_cast<size_t>(length));
    text[length] = '\0';
    return ticket;
  }
  return SLIM_E_NOSLOT;
}

// No resolving happens ahead of time, so any ticket holding a name reports 0 (resolved); a free
// slot or bad number gives -1.
int32_t slimDNSIsResolvedPeer(void* tickets, int32_t ticket) {
  return IsEmpty(TicketOf(tickets, ticket)) ? -1 : 0;
}

int32_t slimDNSGetAddressPeer(void* tickets, int32_t ticket, TSlimIPAddress* addresses,
                              int32_t max_count, int32_t* flags) {
  const char* name = TicketOf(tickets, ticket);
  if (IsEmpty(name)) return -1;
  // With max_count of 0 or less a null array passes: the name is still looked up, and 0 is
  // returned without writing a record.
  if (addresses == nullptr && max_count > 0) return -1;
  const struct hostent* host = tessar::port::Seams().gethostbyname(name);
  // Only IPv4 answers fit the records as the kit reads them.
  if (host == nullptr || host->h_addrtype != AF_INET || host->h_length != 4 ||
      host->h_addr_list == nullptr) {
    return SLIM_E_NOTFOUND;
  }
  int32_t filled = 0;
  // Stops at max_count or at the list's null end, whichever comes first: three addresses and
  // max_count 2 fill records 0 and 1 and return 2. flags, when given, needs as many entries.
  for (; filled < max_count && host->h_addr_list[filled] != nullptr; ++filled) {
    TSlimIPAddress& record = addresses[filled];
    record = TSlimIPAddress{};
    record.kind = SLIM_IP_V4;
    memcpy(record.address, host->h_addr_list[filled], 4);
    if (flags != nullptr) flags[filled] = 0;
  }
  return filled;
}

void slimDNSRequestCancelPeer(void* tickets, int32_t ticket) {
  // An empty first byte frees the slot for the next request; an out-of-range ticket is ignored.
  if (char* text = TicketOf(tickets, ticket)) text[0] = '\0';
}

void slimDNSSetServerPeer(void*, const TSlimIPAddress*, int32_t) {}
int32_t slimDNSSetModePeer(void*, int32_t) { return 0; }
void slimDNSSetDNSPortPeer(void*, int32_t) {}
void slimDNSSetMaxRetryPeer(void*, int32_t) {}
void slimDNSSetRetryIntervalPeer(void*, int32_t) {}
void slimDNSSetTimeout(void*, int32_t) {}
void slimDNSFinalizePeer(void*) {}

}  // extern "C"
