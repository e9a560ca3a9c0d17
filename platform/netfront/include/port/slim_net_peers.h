// Porting interface, implemented by the platform port: the kit's network peers: TCP over non-
// blocking IPv4 sockets, and UDP, which the kit does not use here. Results are the kit's codes: -1
// failure, -2 would block (the kit tries again later). The readiness peers wait at most 100 ms, so
// that one pass of the kit's loop stays short.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/netfront_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// What slimTCPCanReadWritePeer checks, and the bits of its result.
enum { SLIM_NET_READ = 1, SLIM_NET_WRITE = 2 };

// Blocks SIGPIPE for the calling thread, so that writing to a closed connection fails instead of
// ending the process. 0, or -1 when the signal mask cannot be changed.
int32_t slimNetInitializePeer(void);
// Does nothing; 0.
int32_t slimNetFinalizePeer(void* ignored);

// A non-blocking IPv4 stream socket that resets its connection when closed. -1 for kind 6 (IPv6)
// or on failure.
int32_t slimTCPOpenPeer(int32_t kind);
// Starts a connection to the record's IPv4 address and `port` (host order, 0 to 65535). 0 when
// connected at once, -2 while the connection is in progress, -1 otherwise.
int32_t slimTCPConnectPeer(int32_t socket, const TSlimIPAddress* address, int32_t port);
// Waits up to 100 ms for the socket to become writable: 1 writable, 0 not yet, -1 error. A refused
// connection counts as writable; the refusal shows at the next read or write.
int32_t slimTCPIsConnectedPeer(int32_t socket);
// Waits up to 100 ms for what `check` asks (1 read, 2 write, anything else both) and returns the
// bits of it that are ready (1 readable, 2 writable); -1 on error.
int32_t slimTCPCanReadWritePeer(int32_t socket, int32_t check);
// Bytes received; 0 when the peer closed the connection; -2 when nothing is there yet; -1 on error.
int32_t slimTCPReadPeer(int32_t socket, void* buffer, int32_t size);
// Bytes sent, possibly fewer; -2 when the send buffer is full; -1 on error (a closed peer too).
int32_t slimTCPWritePeer(int32_t socket, const void* data, int32_t length);
// 0, or -1.
int32_t slimTCPClosePeer(int32_t socket);

// A non-blocking IPv4 datagram socket bound to a port the system chooses; -1 for kind 6 or on
// failure.
int32_t slimUDPOpenPeer(int32_t kind);
// Bytes sent; -2 would block; -1.
int32_t slimUDPSendToPeer(int32_t socket, const void* data, int32_t length,
                          const TSlimIPAddress* address, int32_t port);
// Bytes received, with the sender's address and port (host order) when asked for; -2 when nothing
// is there; -1.
int32_t slimUDPRecvFromPeer(int32_t socket, void* buffer, int32_t size, TSlimIPAddress* from,
                            int32_t* from_port);
// As slimTCPCanReadWritePeer.
int32_t slimUDPCanReadWritePeer(int32_t socket, int32_t check);
// Closes the socket; 0.
int32_t slimUDPClosePeer(int32_t socket);

#ifdef __cplusplus
}  // extern "C"
#endif
