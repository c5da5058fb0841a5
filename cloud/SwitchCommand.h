#pragma once

#include "cloud/ExchangeTimeouts.h"
#include "platform/core/String.h"

class DEVICE;

// Tells the platform to close (bOn) or open the relay of device, and waits until the exchange
// ends, at the latest when one of the timeouts runs out. "" when the platform took the command
// (a 2xx answer, whose content is not looked at: the next status query shows what the relay
// did). Any other status means that the platform, or a proxy on the way, did not carry the
// command out: its code and reason phrase, such as "503 Service Unavailable". A failed
// exchange raises CInternetException.
CString SendSwitchCommand(const DEVICE& device, BOOL bOn, const EXCHANGE_TIMEOUTS& timeouts);
