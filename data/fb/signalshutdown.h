#pragma once

namespace fb {

// The client library answers SIGINT and SIGTERM by shutting every attachment
// of the process down, which leaves the program with connections whose next
// use fails with "connection shutdown". After this call it no longer does;
// `onSignal` is called instead (from a thread of the client: it may only hand
// the request on, e.g. by writing to a pipe), and the program ends in its own
// order: roll back, close, exit.
void interceptSignalShutdown(void (*onSignal)());

} // namespace fb
