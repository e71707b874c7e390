#pragma once

#include <functional>

// Ending the program from outside: SIGTERM (a desktop logout, a shutdown,
// `kill`), SIGINT (Ctrl+C in a terminal) and the desktop session's request to
// save and quit. Without this the database client's own handler of those
// signals shuts every attachment down and leaves a program whose next action
// fails with "connection shutdown".
namespace kres {

// `end` runs once, on the program's thread, when the first such request
// arrives: it rolls back what is pending and closes the database. The event
// loops are then left (modal windows included), so the program ends.
// Call once, after the QApplication exists.
void installQuitHandlers(std::function<void()> end);

// Does what a signal does: `end`, then leaving the event loops (tests).
void requestQuit();

} // namespace kres
