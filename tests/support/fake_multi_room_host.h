#pragma once
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class FakePlayer;
struct RecordedRequest;

// One peer as a fake host reports it.
struct FakeMultiRoomPeer {
    QString deviceId;
    QString name;
    QString host;
    int port = 5000;
    int protocolVersion = 6;
    bool selected = false;
    bool ready = false;
    int volumePercent = -1;
    QString lastError;

    QJsonObject toJson() const;
};

// The multi-room service of a fake host player: installs the six
// "/multiroom/..." routes on that player and keeps their state, so a test can
// run a host and its peers as several fakes on 127.0.0.N. Every reply is the
// envelope {"code":200,"message":"success","data":state}.
class FakeMultiRoomHost : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kAllControlActions = (qint64(1) << 0) | (qint64(1) << 40);

    explicit FakeMultiRoomHost(FakePlayer& host, QObject* parent = nullptr);

    // What the host reports.
    bool available = true;
    bool featureEnabled = true;
    int role = 0;
    QString activeSessionId;
    int groupVolumePercent = 50;
    qint64 controlActions = kAllControlActions;
    QList<FakeMultiRoomPeer> peers;
    // Peers the host finds on the next "/multiroom/refresh".
    QList<FakeMultiRoomPeer> peersFoundOnSearch;

    // How the host acts on commands: a change shows in "/multiroom/state"
    // only after this many further reads (0: at once) ...
    int readsBeforeApplied = 0;
    // ... or never, while the command is still accepted.
    bool ignoreCommands = false;
    // Setting members starts a session this host leads.
    bool leadOnMembers = true;

    // A peer on another fake player, selectable and not yet in the group.
    static FakeMultiRoomPeer peerOn(const FakePlayer& player, const QString& deviceId, const QString& name);
    FakeMultiRoomPeer* peer(const QString& deviceId);

    QJsonObject stateJson() const;
    QByteArray envelope() const;

private:
    void install(FakePlayer& host);
    void command(std::function<void()> change);
    void applyDue();

    struct Staged {
        int readsLeft = 0;
        std::function<void()> change;
    };
    QList<Staged> m_staged;
};
