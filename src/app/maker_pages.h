// The addresses on the maker's web server that the program asks or opens, all built from one host
// (the build's maker host, which may carry ":port").
#pragma once

#include <string>

// The host the addresses below are built from; the build's kMakerWebHost until it is replaced.
const std::string& MakerWebHost();
// Points every address below at another host ("127.0.0.1:8080"): tests talk to a server of their
// own through it.
void SetMakerWebHost(const std::string& host);

// "http://<host>/files/glintrove.dat": the update check's file, read over plain HTTP/1.0.
std::string UpdateFileAddress();
// "https://<host>/glintrove/": the product page (Help > Visit Homepage, the new-version answer).
std::string ProductPageAddress();
// "https://<host>/glintrove/uninstall.html": the page of the uninstall prompt.
std::string UninstallPageAddress();
