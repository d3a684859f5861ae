#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class Clock;

// AI encyclopedia texts received this session, per device, language and song,
// so that reopening the screen shows the text at once. Memory only: 24 entries
// at most, each for 24 hours, least recently used dropped first.
class APP_EXPORT AiEncyclopediaMemoryCache {
public:
    static constexpr int kCapacity = 24;
    static constexpr qint64 kMaxAgeMs = 24LL * 60 * 60 * 1000;

    static std::optional<QString> readContent(const QString& artist, const QString& scope, const QString& language,
                                              const QString& identity, const QString& title);
    static void writeContent(const QString& artist, const QString& content, const QString& scope,
                             const QString& language, const QString& identity, const QString& title);

    static void clear();
    static int size();
    // Ages are measured on this clock (tests install a fake one); null restores the system clock.
    static void setClock(Clock* clock);
};
