// The user's requests to stop (Ctrl-C and SIGTERM; Ctrl-C, Ctrl-Break and closing the
// console on Windows), counted by a handler that does nothing else. One file a platform.
#pragma once

namespace tervik::cli {

// Starts counting; from then on the requests do not end the process by themselves.
void catch_stop_requests();
// How many requests have come so far.
int stop_requests();

}  // namespace tervik::cli
