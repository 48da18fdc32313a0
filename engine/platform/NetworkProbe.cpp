/*
 * Looks for a default route in the kernel's routing tables, read as text. The parsers take any
 * stream, and DetectNetworkReachable turns to IPv6 only when IPv4 yields nothing. A table that
 * cannot be opened counts as having no route. True means that a route exists, not that a host
 * answers.
 */
#include "engine/platform/NetworkProbe.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

bool HasDefaultRouteV4(std::istream& in) {
  // Columns: Iface Destination Gateway Flags ...; the first line is the header.
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string iface, destination, gateway, flags;
    if (!(row >> iface >> destination >> gateway >> flags)) continue;
    // Flags are hexadecimal; "0003" has the lowest bit set, which marks a route that is up.
    unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
    bool up = flagBits & 0x1;
    if (up && destination == "00000000" && iface != "lo") return true;
  }
  return false;
}

bool HasDefaultRouteV6(std::istream& in) {
  // Columns: destination, prefix length, source, source prefix, next hop, metric, refcount,
  // use, flags, interface.
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
    if (!(row >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >> iface))
      continue;
    unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
    bool up = flagBits & 0x1;
    // A reject route refuses traffic, so even a default one gives no way out.
    bool rejected = flagBits & 0x200;
    if (up && !rejected && prefix == "00" && destination == std::string(32, '0') && iface != "lo") return true;
  }
  return false;
}

bool DetectNetworkReachable() {
  std::ifstream v4("/proc/net/route");
  if (v4 && HasDefaultRouteV4(v4)) return true;
  std::ifstream v6("/proc/net/ipv6_route");
  return v6 && HasDefaultRouteV6(v6);
}

}  // namespace engine
