// The announcement of the stop a playing presentation shows: one 100-byte UDP datagram to the
// IPv4 broadcast address, sent only to ports a host configured (none by default).
#pragma once

#include <array>
#include <cstdint>

#include "core/object/KVUniqueID.h"

namespace KVStopBroadcast {

using Datagram = std::array<uint8_t, 100>;

// Version 1, the code (100 first, 101 afterwards), the sender's process id, the two ids.
Datagram Build(uint16_t code, uint32_t processId, const KVUniqueID& presentation, const KVUniqueID& stop);
// Sends to each non-zero port; failures are ignored. Returns the number of datagrams sent.
int Send(const Datagram& datagram, uint16_t port, uint16_t port2);

} // namespace KVStopBroadcast
