#pragma once
#include "app_export.h"
#include <QHash>
#include <QString>
#include <optional>

// The user's favourite changes per playback identity, kept until the device
// can have seen them: an HTTP answer whose request left before the newest
// known change must not undo it. Entries live 60 s; all times monotonic ms.
class APP_EXPORT FavoriteStateOverrides {
public:
    static constexpr qint64 kLifetimeMs = 60'000;

    struct Override {
        bool isFavorite = false;
        qint64 operationStartedAtElapsedMs = 0;
        bool operator==(const Override&) const = default;
    };

    void remember(const QString& identity, bool isFavorite, qint64 startedAtMs, qint64 nowMs);
    std::optional<Override> lookup(const QString& identity, qint64 nowMs);
    void clear(const QString& identity) { m_overrides.remove(identity); }
    std::optional<qint64> watermark(const QString& identity) const;

    // The favourite flag a metadata merge keeps: `incoming` from an answer
    // whose request started at `requestStartedAtMs` (0 = unknown) against the
    // current flag. Updates the watermark and clears a beaten override.
    std::optional<qint64> resolve(const QString& identity, std::optional<qint64> incoming,
                                  std::optional<qint64> current, qint64 requestStartedAtMs, qint64 nowMs);

    bool operator==(const FavoriteStateOverrides&) const = default;

private:
    void prune(qint64 nowMs);

    QHash<QString, Override> m_overrides;
    QHash<QString, qint64> m_watermarks;
};
