#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct MusicModel;
struct ThirdPartyMusicInfo;

// The decisions of the Devices tab, from plain inputs: which entries are one
// device, how the list merges, sorts and takes statuses, what a card's options
// are, and the texts the cards draw.
class APP_EXPORT DeviceScreenRules {
public:
    static inline const QString kServiceType = QStringLiteral("_vsnctrl._tcp");
    static inline const QString kDacConfiguredKey = QStringLiteral("dacConfigured");

    static bool isDacDevice(const ServiceInfo& info);
    static bool isConfiguredDac(const ServiceInfo& info);
    static std::optional<QString> normalizeDacIdentityName(const QString& name);
    static bool isSameDevice(const std::optional<ServiceInfo>& a, const std::optional<ServiceInfo>& b);
    // Independent of discovery order; serials upper-cased.
    static QString topologySignature(const QList<ServiceInfo>& devices);

    // A saved "recent_devices" object as an entry; none when it cannot be read.
    static std::optional<ServiceInfo> savedEntry(const QJsonObject& saved);
    // A stored DAC configuration record as a configured DAC entry; none without an address.
    static std::optional<ServiceInfo> configuredDacEntry(const QJsonObject& record, const QDateTime& seen);
    // Each DAC replaces the first saved entry of the same device, else is appended.
    static QList<ServiceInfo> mergeConfiguredDacs(QList<ServiceInfo> saved, const QList<ServiceInfo>& dacs);

    // The online current player first when the list does not hold it.
    static QList<ServiceInfo> includeCurrent(const QList<ServiceInfo>& list, const std::optional<ServiceInfo>& onlinePlayer);
    // Stable: the connected device, then online, then offline.
    static QList<ServiceInfo> sortManaged(const QList<ServiceInfo>& list, const std::optional<ServiceInfo>& onlinePlayer,
                                          const std::function<bool(const ServiceInfo&)>& dacConnected);
    static bool orderChanged(const QList<ServiceInfo>& before, const QList<ServiceInfo>& after);

    struct StatusUpdate {
        QList<ServiceInfo> list;      // merged, not sorted
        QList<ServiceInfo> toProbe;
        bool entryChanged = false;
    };
    // Merge what discovery sees into the managed entries. Discovery alone never
    // marks another device online; only the current device takes the session's word.
    static StatusUpdate mergeDiscovered(const QList<ServiceInfo>& managed, const QList<ServiceInfo>& discovered,
                                        const std::optional<ServiceInfo>& current, bool currentOnline, bool probe);
    // A player the session holds offline (put into standby moments ago) shows
    // offline and is not probed, whatever it said before or still answers.
    static StatusUpdate holdOffline(StatusUpdate update, const std::function<bool(const ServiceInfo&)>& held);
    // The session's discovered devices with its current device (flagged) in place or first.
    static QList<ServiceInfo> withCurrentDevice(QList<ServiceInfo> discovered, const std::optional<ServiceInfo>& current,
                                                bool currentOnline);

    // Whether a saved device object names this entry.
    static bool matchesSaved(const ServiceInfo& entry, const QJsonObject& saved);

    static std::optional<QString> normalizeWifiSsid(const QVariant& value);

    enum class Option { connect, reconfigureNetwork, networkDetection, deleteDevice, rename, disconnect, restart, shutdown,
                        screenMirroring };
    static QList<Option> optionsFor(bool isDac, bool configuredDac, bool connected, bool connecting, bool online);
    static QString optionKey(Option option);

    // The connected player's volume label; an absent volume reads "-".
    static QString playerVolumeLabel(bool numeric, const QString& currentVolume, const QString& maxVolumeLimit);

    // What the now-playing strip writes.
    static QString nowPlayingTitle(const std::optional<MusicModel>& local, const std::optional<ThirdPartyMusicInfo>& remote,
                                   const QString& unknownSong);
    static QString nowPlayingArtist(const std::optional<MusicModel>& local, const std::optional<ThirdPartyMusicInfo>& remote,
                                    const QString& unknownArtist);
    static std::optional<QString> coverTitle(const std::optional<MusicModel>& local,
                                             const std::optional<ThirdPartyMusicInfo>& remote);
    static std::optional<QString> preferredThirdPartyArtwork(const std::optional<ThirdPartyMusicInfo>& remote);
    // The placeholder picture for a title: stable across runs, the fallback without a title.
    static QString defaultCover(const std::optional<QString>& title);
    static const QStringList& placeholderCovers();
    static inline const QString kFallbackCover = QStringLiteral("assets/images/icon_zuiinbofang_moren.svg");
    static inline const QString kDefaultMusicCover = QStringLiteral("assets/images/icon_music_cover.svg");
};
