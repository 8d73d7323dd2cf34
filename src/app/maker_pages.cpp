/*
 * Joins fixed paths onto one host string shared by the whole program; each address is built anew
 * per call, so SetMakerWebHost changes only addresses requested afterwards.
 */
#include "app/maker_pages.h"

#include "core/build_constants.h"

namespace {

std::string& Host() {
  static std::string host = kMakerWebHost;
  return host;
}

}  // namespace

const std::string& MakerWebHost() { return Host(); }

void SetMakerWebHost(const std::string& host) { Host() = host; }

std::string UpdateFileAddress() { return "http://" + Host() + "/files/glintrove.dat"; }

std::string ProductPageAddress() { return "https://" + Host() + "/glintrove/"; }

std::string UninstallPageAddress() { return "https://" + Host() + "/glintrove/uninstall.html"; }
