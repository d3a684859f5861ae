#pragma once
#include "app_export.h"
#include "data/services/dac/dac_net_remote_notify.h"
#include "data/services/dac/dac_playback_state.h"
#include "data/services/dac/dac_tunnel_message.h"
#include <QList>
#include <functional>
#include <optional>

// Applies one GET_NOTIFIES batch to a DAC playback state: input-source
// notifications first, then the rest in order; tunnel reports go through the
// provider's acceptance rules, which it hands in.
class APP_EXPORT DacNotificationBatch {
public:
    static constexpr qint64 kNoSource = 4294967295LL;

    // The provider's side of one batch; the batch updates the source fields as it goes.
    struct Context {
        std::optional<qint64> pendingSource;  // a switch not yet confirmed
        int sourceRevision = 0;
        // scheme://host:port of the DAC, for artwork given as a path.
        std::optional<QString> baseUrl;
        std::function<std::optional<QString>(qint64 sourceId)> sourceLabel;
        // What a tunnel report is to the waiting tunnel query: its answer (the
        // query is completed), a plain notification, or a stale one to drop.
        // `sourceId` is the source in force, `batchSource` the one this batch reported.
        enum class Report { notification, answer, drop };
        std::function<Report(const DacTunnelMessage&, std::optional<qint64> sourceId, std::optional<qint64> batchSource)>
            tunnelReport;
        std::function<bool(int raw, bool fromQuery)> acceptVolume;
        std::function<bool(bool fromQuery)> acceptOutput;
    };
    struct Effects {
        bool changed = false;
        bool playbackChanged = false;
        bool bluetoothChanged = false;
        bool sourceChanged = false;
        bool sourceNotified = false;  // an input report was taken (batchSource then holds it)
        std::optional<qint64> batchSource;
        std::optional<DacDeviceIdentity> identity;  // a confirmed identity report, to persist
        std::optional<int> tunnelVolumeRaw;         // an accepted volume report
        std::optional<DacOutputPort> confirmedOutputPort;
        std::optional<DacAudioFormatInfo> cachedAudioInfo;
    };

    static QList<DacNetRemoteNotify> modeFirst(const QList<DacNetRemoteNotify>& batch);
    static Effects apply(DacPlaybackState& state, Context& context, const QList<DacNetRemoteNotify>& batch);
    // http and https only; a path is joined to the DAC's base address.
    static std::optional<QString> resolveArtworkUrl(const QString& text, const std::optional<QString>& baseUrl);
    static std::optional<qint64> readInteger(const QVariant& value);
    static std::optional<QString> readText(const QVariant& value);
};
