#pragma once
// The online account's part of the load order.

namespace qlv {

class System;

// The account records and helpers, service requests, sign-in attempts, the realtime socket
// and the service ticker.
void RegisterOnlineLoadSteps(System& sys);

}  // namespace qlv
