// The stop broadcast datagram and its sending over UDP.
#include "presentation/player/KVStopBroadcast.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KVStopBroadcast {

namespace {

void PutU16(Datagram& d, size_t at, uint16_t v)
{
    d[at] = static_cast<uint8_t>(v);
    d[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(Datagram& d, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

bool SendTo(const Datagram& datagram, uint16_t port)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    int on = 1;
    bool sent = bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
    if (sent) {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        sent = sendto(s, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target) ==
               static_cast<ssize_t>(datagram.size());
    }
    close(s);
    return sent;
}

} // namespace

Datagram Build(uint16_t code, uint32_t processId, const KVUniqueID& presentation, const KVUniqueID& stop)
{
    Datagram d{};
    PutU16(d, 0, 1);
    PutU16(d, 2, code);
    PutU32(d, 4, processId);
    presentation.GetBytes(d.data() + 14, KVUniqueID::kSize);
    stop.GetBytes(d.data() + 46, KVUniqueID::kSize);
    return d;
}

int Send(const Datagram& datagram, uint16_t port, uint16_t port2)
{
    int sent = 0;
    for (uint16_t p : {port, port2})
        if (p != 0 && SendTo(datagram, p))
            ++sent;
    return sent;
}

} // namespace KVStopBroadcast
