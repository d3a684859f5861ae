#pragma once
#include "app_export.h"
#include "data/services/multiroom/multi_room_state.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class AsyncLatch;
class Clock;
class ClockTimer;
class CurrentDeviceSource;
class MultiRoomRepositoryContract;
class QJSEngine;
class QQmlEngine;

// Multi-room grouping of the current player (the host): bound to the host by
// its address, keeps its latest state, polls it, and runs the user's commands
// (search for peers, set the members, dissolve, group and member volumes),
// each confirmed by re-reading the state. Volumes are dB (-64..0) here and
// percent (0..100) on the wire.
class APP_EXPORT MultiRoomProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString deviceAddress READ deviceAddress NOTIFY changed)
    Q_PROPERTY(bool hasState READ hasState NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setExpanded NOTIFY changed)
    Q_PROPERTY(bool isLinked READ isLinked NOTIFY changed)
    Q_PROPERTY(bool canEditMembers READ canEditMembers NOTIFY changed)
    Q_PROPERTY(bool canUnlink READ canUnlink NOTIFY changed)
    Q_PROPERTY(bool canSetGroupVolume READ canSetGroupVolume NOTIFY changed)
    Q_PROPERTY(int groupVolumeDb READ groupVolumeDb NOTIFY changed)
    // Lists of maps: deviceId, name, host, port, selected, ready,
    // volumePercent, volumeDb (peerVolumeDb), selectable, joinable.
    Q_PROPERTY(QVariantList availablePeers READ availablePeersForQml NOTIFY changed)
    Q_PROPERTY(QVariantList selectedPeers READ selectedPeersForQml NOTIFY changed)
    Q_PROPERTY(QStringList selectedPeerIds READ selectedPeerIds NOTIFY changed)

public:
    static constexpr qint64 kPollIntervalMs = 4'000;
    // After failed polls (no multi-room service, player away) the interval
    // doubles up to this; a good read or a reconnect starts again at 4 s.
    static constexpr qint64 kPollBackoffMaxMs = 64'000;
    static constexpr qint64 kConfirmTimeoutMs = 4'000;
    static constexpr qint64 kConfirmStepMs = 250;
    static constexpr qint64 kDiscoveryWaitMs = 1'200;
    static constexpr qint64 kVolumeDebounceMs = 140;
    static constexpr int kMinDb = -64;
    static constexpr int kMaxDb = 0;
    static constexpr int kDefaultGroupVolumePercent = 67;

    using ErrorCallback = std::function<void(const QString& message)>;

    MultiRoomProvider(MultiRoomRepositoryContract& repository, Clock& clock, QObject* parent = nullptr);
    ~MultiRoomProvider() override;
    static MultiRoomProvider* create(QQmlEngine*, QJSEngine*);

    // --- values ---
    // The bound host's address; empty when unbound.
    QString deviceAddress() const { return m_deviceAddress.value_or(QString()); }
    bool isBound() const { return m_deviceAddress.has_value(); }
    const std::optional<MultiRoomState>& state() const { return m_state; }
    bool hasState() const { return m_state.has_value(); }
    bool isLoading() const { return m_isLoading; }
    bool isExpanded() const { return m_isExpanded; }

    bool isLinked() const;
    bool canEditMembers() const;
    bool canUnlink() const;
    bool canSetGroupVolume() const;
    // Selectable peers of the state, in order.
    QList<MultiRoomPeer> availablePeers() const;
    QList<MultiRoomPeer> selectedPeers() const;
    QStringList selectedPeerIds() const;
    int groupVolumeDb() const;
    Q_INVOKABLE int peerVolumeDb(const QString& deviceId) const;
    // Some member's address equals `address` (both trimmed).
    Q_INVOKABLE bool isSelectedPeerHost(const QString& address) const;
    // The peer's name from the state; empty without a state or such a peer.
    Q_INVOKABLE QString peerName(const QString& deviceId) const;
    QVariantList availablePeersForQml() const;
    QVariantList selectedPeersForQml() const;

    Q_INVOKABLE static int volumePercentToDb(int percent);
    Q_INVOKABLE static int volumeDbToPercent(int db);

    // --- operations ---
    // Binds to a host (blank unbinds); completes when the first read is done.
    QCoro::Task<> bindDevice(QString address);
    // True when a state was read and accepted.
    QCoro::Task<bool> refreshState(bool silent = false);
    // True when, after the search, the host's feature is available and enabled.
    QCoro::Task<bool> discoverPeers();
    // True when the host shows exactly these members (and, with
    // `startPlayback`, leads an active session) within the confirmation time.
    QCoro::Task<bool> setMembers(QStringList deviceIds, bool startPlayback);
    // True when the group is dissolved and confirmed.
    QCoro::Task<bool> unlink();
    // Shown at once, sent after the debounce; `onError` gets a text on failure.
    void updateGroupVolumeDb(int db, ErrorCallback onError = {});
    void updatePeerVolumeDb(const QString& deviceId, int db, ErrorCallback onError = {});
    void setExpanded(bool expanded);
    // Ends the object: later answers are dropped, timers stop.
    void dispose();
    // Binds to the session's current player now and whenever it changes
    // (no player: unbound). The poll rests while the link is not online.
    void followSession(CurrentDeviceSource& session);
    // Screens that show the group hold a use while they are on screen; the
    // state is polled only while at least one is held. The first use reads
    // at once.
    void beginWatching();
    void endWatching();
    int watcherCount() const { return m_watchers; }
    // The wait before the next poll after `failures` failed polls in a row.
    static qint64 pollDelayAfter(int failures);

    // --- the same for QML: results come back through the signals below ---
    Q_INVOKABLE void requestBind(const QString& address);
    Q_INVOKABLE void requestRefresh();
    Q_INVOKABLE void requestDiscoverPeers();
    Q_INVOKABLE void requestSetMembers(const QStringList& deviceIds, bool startPlayback);
    Q_INVOKABLE void requestUnlink();
    Q_INVOKABLE void changeGroupVolumeDb(int db);
    Q_INVOKABLE void changePeerVolumeDb(const QString& deviceId, int db);

signals:
    void changed();
    // A command failed; the text is for the log, screens show their own.
    void errorOccurred(const QString& message);
    void groupVolumeFailed(const QString& message);
    void peerVolumeFailed(const QString& deviceId, const QString& message);
    void refreshFinished(bool ok);
    void discoverPeersFinished(bool ok);
    void setMembersFinished(bool ok);
    void unlinkFinished(bool ok);

private:
    // Stops a timer now and deletes it once control is back in the event loop:
    // it may be the one whose timeout is running.
    static void discardTimer(ClockTimer* timer);
    struct InFlight {
        std::shared_ptr<AsyncLatch> latch;
        QString address;
        quint64 binding = 0;
    };

    bool bindingCurrent(const QString& address, quint64 binding) const;
    void notify();
    void setError(const QString& message);
    bool acceptState(const MultiRoomState& state, quint64 sequence, const QString& address, quint64 binding);
    QCoro::Task<> runRefresh(QString address, quint64 binding, bool silent, std::shared_ptr<AsyncLatch> latch);
    QCoro::Task<> runDiscovery(QString address, quint64 binding, std::shared_ptr<AsyncLatch> latch);
    QCoro::Task<bool> discoveryBody(QString address, quint64 binding);
    QCoro::Task<std::optional<MultiRoomState>> waitForConfirmedState(
        QString address, quint64 binding, std::function<bool()> operationCurrent,
        std::function<bool(const MultiRoomState&)> applied);
    QCoro::Task<> sendGroupVolume(QString address, quint64 binding, quint64 generation, int db,
                                  QHash<QString, int> memberBackup, ErrorCallback onError);
    QCoro::Task<> sendPeerVolume(QString address, quint64 binding, QString deviceId, QString peerHost,
                                 quint64 operation, int db, int rollbackDb, ErrorCallback onError);
    bool peerOperationCurrent(const QString& deviceId, const QString& address, quint64 binding, quint64 operation,
                              const QString& peerHost) const;
    void finishPeerOperation(const QString& deviceId, quint64 operation);
    QCoro::Task<> refreshSilently();
    QCoro::Task<> runRequestedBind(QString address);
    QCoro::Task<> runRequestedRefresh();
    QCoro::Task<> runRequestedDiscovery();
    QCoro::Task<> runRequestedSetMembers(QStringList deviceIds, bool startPlayback);
    QCoro::Task<> runRequestedUnlink();
    bool pollWanted() const;
    void updatePolling(bool readNow);
    void schedulePoll(qint64 delayMs);
    void stopPoll();
    void pollNow();
    QCoro::Task<> runPoll(quint64 serial);
    void followLink(bool online, quint64 generation, bool readNow);
    void stopTimers();

    MultiRoomRepositoryContract& m_repository;
    Clock& m_clock;
    std::optional<QString> m_deviceAddress;
    std::optional<MultiRoomState> m_state;
    bool m_isLoading = false;
    bool m_isExpanded = false;
    bool m_disposed = false;
    std::optional<int> m_pendingGroupVolumeDb;
    QHash<QString, int> m_pendingPeerVolumeDb;
    QHash<QString, ClockTimer*> m_peerVolumeTimers;
    QHash<QString, quint64> m_peerVolumeOperationIds;
    quint64 m_bindingGeneration = 0;
    quint64 m_membershipGeneration = 0;
    quint64 m_groupVolumeGeneration = 0;
    quint64 m_fetchSequence = 0;
    quint64 m_acceptedFetchSequence = 0;
    int m_activeConfirmations = 0;
    int m_watchers = 0;
    int m_pollFailures = 0;
    quint64 m_pollSerial = 0;
    qint64 m_pollIntervalMs = kPollIntervalMs;
    // Without a session to follow the host counts as reachable.
    bool m_linkOnline = true;
    quint64 m_linkGeneration = 0;
    std::unique_ptr<ClockTimer> m_pollTimer;
    std::unique_ptr<ClockTimer> m_groupVolumeTimer;
    std::optional<InFlight> m_refresh;
    std::optional<InFlight> m_discovery;
};
