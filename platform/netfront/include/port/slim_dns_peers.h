// Porting interface, implemented by the platform port: the kit's name-lookup peers over the system
// resolver. A request takes one of 8 tickets, which holds the host name until the kit cancels it;
// the lookup itself happens, blocking, when the kit asks for the addresses. The kit's DNS server,
// port, retry and time-out settings are not used: the system's resolver configuration decides.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/netfront_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SLIM_DNS_TICKETS = 8,
  SLIM_DNS_NAME_MAX = 254,  // bytes of a host name, without the terminating NUL
};

// The ticket table handed to the kit: one host name a ticket, empty when its first byte is 0.
typedef char TSlimDNSTickets[SLIM_DNS_TICKETS][SLIM_DNS_NAME_MAX + 1];

// Empties every ticket and stores the table's address through `tickets`. Returns 0.
int32_t slimDNSInitializePeer(void* ignored1, void* ignored2, void** tickets);
// Keeps the first `length` bytes of `name` in the lowest free ticket and returns its number; -1 for
// a length outside 1 to 254, -3 when all tickets are taken.
int32_t slimDNSRequestResolvePeer(void* tickets, const char* name, int32_t length);
// 0 when the ticket holds a name (the lookup happens in slimDNSGetAddressPeer), -1 when it is
// empty.
int32_t slimDNSIsResolvedPeer(void* tickets, int32_t ticket);
// Looks the ticket's name up and fills at most `max_count` records with its IPv4 addresses in the
// resolver's order, setting the matching entry of `flags` (when given) to 0. Returns the number of
// records filled; -1 for an empty ticket, -5 when the name is unknown or the lookup fails.
int32_t slimDNSGetAddressPeer(void* tickets, int32_t ticket, TSlimIPAddress* addresses,
                              int32_t max_count, int32_t* flags);
// Empties the ticket.
void slimDNSRequestCancelPeer(void* tickets, int32_t ticket);

// Settings that the system resolver makes moot; they do nothing.
void slimDNSSetServerPeer(void* tickets, const TSlimIPAddress* servers, int32_t count);
int32_t slimDNSSetModePeer(void* tickets, int32_t mode);  // returns 0
void slimDNSSetDNSPortPeer(void* tickets, int32_t port);
void slimDNSSetMaxRetryPeer(void* tickets, int32_t count);
void slimDNSSetRetryIntervalPeer(void* tickets, int32_t milliseconds);
void slimDNSSetTimeout(void* tickets, int32_t milliseconds);
void slimDNSFinalizePeer(void* tickets);

#ifdef __cplusplus
}  // extern "C"
#endif
