#include "platform/inet/LookupTurn.h"

#include "platform/core/StopSignal.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

namespace {

// How long a wait for a turn lasts before the stop signal and the parked lookups are looked at
// again.
constexpr auto kPollStep = std::chrono::milliseconds(50);

struct ParkedLookup
{
    CURLM* multi = nullptr; // none while the turn's exchange is still running
    CURL* easy = nullptr;
};

// libcurl tells that a lookup has returned by the socket it hands out for it; the transfer is
// never driven on, so that nothing else can end it and leave the lookup's thread behind.
bool HasReturned(const ParkedLookup& parked)
{
    int nReady = 0;
    return curl_multi_wait(parked.multi, nullptr, 0, 0, &nReady) == CURLM_OK && nReady > 0;
}

// A lookup that has returned has its thread joined; one that has not is left to end alone.
void Release(const ParkedLookup& parked)
{
    curl_multi_remove_handle(parked.multi, parked.easy);
    curl_easy_cleanup(parked.easy);
    curl_multi_cleanup(parked.multi);
}

struct Turns
{
    ~Turns()
    {
        for (const auto& [host, parked] : taken) {
            if (parked.multi)
                Release(parked);
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, ParkedLookup> taken;
};

Turns& TheTurns()
{
    static Turns turns;
    return turns;
}

// Called with the mutex held.
void ReleaseReturnedLookups(Turns& turns)
{
    for (auto it = turns.taken.begin(); it != turns.taken.end();) {
        if (it->second.multi && HasReturned(it->second)) {
            Release(it->second);
            it = turns.taken.erase(it);
            turns.changed.notify_all();
        } else {
            ++it;
        }
    }
}

} // namespace

bool TakeLookupTurn(const std::string& host, std::chrono::steady_clock::time_point deadline)
{
    Turns& turns = TheTurns();
    std::unique_lock lock(turns.mutex);
    for (;;) {
        ReleaseReturnedLookups(turns);
        if (turns.taken.emplace(host, ParkedLookup()).second)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (AfxIsThreadStopRequested() || now >= deadline)
            return false;
        turns.changed.wait_until(lock, std::min(deadline, now + kPollStep));
    }
}

void GiveBackLookupTurn(const std::string& host)
{
    Turns& turns = TheTurns();
    std::lock_guard lock(turns.mutex);
    turns.taken.erase(host);
    turns.changed.notify_all();
}

void ParkLookup(const std::string& host, CURLM* multi, CURL* easy)
{
    Turns& turns = TheTurns();
    std::lock_guard lock(turns.mutex);
    turns.taken[host] = ParkedLookup{multi, easy};
}
