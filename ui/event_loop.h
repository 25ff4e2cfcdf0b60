#pragma once
// Running the window thread's events from code: for tests and for hooks that stand in for a nested loop.

#include <functional>

namespace vexlor::ui {

// Runs fn from the event loop, after the events already waiting (also inside a nested loop).
void PostTask(std::function<void()> fn);

// Runs fn from the event loop once delayMs have passed (from any loop, nested ones included).
void PostTaskAfter(int delayMs, std::function<void()> fn);

// Handles the events waiting now (input, paints, timer ticks, posted tasks) and returns without waiting
// for more: the gap in which work that holds the thread lets its windows take their input.
void ProcessWaitingEvents();

// Processes events for the given time (timers tick meanwhile).
void ProcessEventsFor(int ms);

// Processes events until condition() holds or timeoutMs has passed. Returns condition().
bool ProcessEventsUntil(const std::function<bool()> &condition, int timeoutMs);

} // namespace vexlor::ui
