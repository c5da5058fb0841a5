#pragma once

#include <chrono>
#include <string>

typedef void CURL;
typedef void CURLM;

// One name lookup at a time for the exchanges with one host. libcurl looks a name up on a
// thread of its own, which an exchange that ends first must leave behind; against a resolver
// that never answers, each exchange would leave one more. So the transfer of an exchange that
// ends during its lookup is parked here, never driven on, and keeps its host's turn until that
// lookup returns; the next exchange with the host waits for it instead of starting another.
// Exchanges with one host look up one name: the host's own, or the proxy's that the
// environment names for it.

// Waits until no other exchange's lookup for host runs, and takes the turn; false, without
// it, at the deadline or when the calling thread is asked to stop.
bool TakeLookupTurn(const std::string& host, std::chrono::steady_clock::time_point deadline);
// For an exchange whose lookup has ended, or never started.
void GiveBackLookupTurn(const std::string& host);
// Takes over a transfer whose lookup still runs, with its host's turn; both are released once
// the lookup has returned.
void ParkLookup(const std::string& host, CURLM* multi, CURL* easy);
