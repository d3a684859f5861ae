#pragma once
#include "app_export.h"

class Clock;

// The one way a controller gets its clock: in its constructor, kept for its life. C++ hands it in
// (`Foo(Clock& clock, QObject* parent)`); the default constructor QML calls hands on `forPages()`,
// so a page QML creates is on its clock before it does anything, and nothing sets one later.
//
// An AppClock serves its clock to the pages built while it is the newest alive: the root serves
// the app's, a test serves a fake one once its stage (and the stage's root) stands.
class APP_EXPORT AppClock {
public:
    explicit AppClock(Clock& clock);
    ~AppClock();
    AppClock(const AppClock&) = delete;
    AppClock& operator=(const AppClock&) = delete;

    Clock& clock() const { return m_clock; }
    // The clock a page QML creates is built on: the newest served. None served is a fault in the
    // caller (no page is built before the root), stopped at once rather than run on real time.
    static Clock& forPages();

private:
    Clock& m_clock;
};
