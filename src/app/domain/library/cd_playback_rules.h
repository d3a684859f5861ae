#pragma once
#include "app_export.h"
#include "data/models/playback/current_cd_payload.h"
#include <QString>
#include <optional>

// The CD track that a now-playing media id names.
struct APP_EXPORT CdMediaIdentity {
    QString discId;  // normalised
    int trackNumber = 0;
    bool operator==(const CdMediaIdentity&) const = default;
};

// How the CD page reads the drive: disc ids compared in one form, the track a
// media id names, and how soon the drive is asked again.
class APP_EXPORT CdPlaybackRules {
public:
    static constexpr qint64 kReadingLimitMs = 60'000;
    static constexpr qint64 kPlayConfirmationMs = 18'000;
    static constexpr qint64 kMetadataSlowAfterMs = 30'000;
    static inline const QString kCdPlayerPackage = QStringLiteral("com.vessany.vsncd");

    // Trimmed, every character but ASCII letters, digits, ".", "_" and "-" an underscore.
    static QString normalizeDiscId(const std::optional<QString>& discId);
    // "cd://disc/<discId>/track/<n>" or "cd://<discId>/track/<n>". Read by hand:
    // a URL parser lower-cases the host, which here is the disc id.
    static std::optional<CdMediaIdentity> parseMediaIdentity(const QString& mediaId);
    // The delay of the next read after `payload`; none after an error.
    // `pendingForMs`: how long a ready disc's metadata has been pending.
    static std::optional<qint64> pollDelayMs(const CurrentCdPayload& payload, qint64 pendingForMs);
    // The snack bar's catalogue key for a refused or unconfirmed play.
    static QString playFailureKey(const QString& reason);
    // A refusal after which the page reads the disc again.
    static bool reloadsAfterRefusal(const QString& reason);
};
