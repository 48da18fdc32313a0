#pragma once
// Network reachability on Linux without sending anything: the system has a default route
// through an interface other than loopback (IPv4 /proc/net/route or IPv6 /proc/net/ipv6_route).

#include <istream>

namespace engine {

bool HasDefaultRouteV4(std::istream& procNetRoute);
bool HasDefaultRouteV6(std::istream& procNetIpv6Route);
bool DetectNetworkReachable();

}  // namespace engine
