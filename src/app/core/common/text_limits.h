#pragma once
#include "app_export.h"
#include <QString>

struct APP_EXPORT TextLimits {
    // The most of one name or title a reply may bring to a page: far past any
    // real title, small enough that laying it out costs a frame at most.
    static constexpr qsizetype kDisplayUnits = 512;
    // The most of a reply's running text (an encyclopedia article) a page lays out.
    // Wrapped, an unbroken 16 Ki of it takes some 25 ms; an article has a few thousand.
    static constexpr qsizetype kDisplayTextUnits = 16 * 1024;
    // At most `maxUnits` UTF-16 units, cut between whole characters: a
    // surrogate pair is never split.
    static QString cutWhole(const QString& text, qsizetype maxUnits);
    // A reply's text as a page shows it: unchanged up to `maxUnits`, else cut
    // between whole characters and ended by "…" within `maxUnits`, as a reader
    // sees an elided line. Text is laid out in time that grows faster than its
    // length, so nothing a peer sends is laid out past this.
    static QString elided(const QString& text, qsizetype maxUnits = kDisplayUnits);
    // Whether any character is a control or format character (line breaks,
    // tabs, bidi marks): such a name looks different on every screen.
    static bool hasControlCharacters(const QString& text);
};
