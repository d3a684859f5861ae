#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Clock;

// The players this app already knows: a serial it connected to, an address
// the user gave or connected to. Their announcements go ahead of strangers.
struct APP_EXPORT DiscoveryKnownPlayers {
    QStringList serials;
    QStringList addresses;

    bool contains(const ServiceInfo& d) const;
};

// One claim waiting for its check.
struct DiscoveryTurn {
    QString host;          // the address its check goes to
    quint64 heard = 0;     // the order it was first heard in this scan (1 the first)
    bool known = false;    // a known player's serial or address
};

// Who is checked next. A LAN of many announcing or silent hosts must not keep
// a player waiting: a known player goes first, then every host gets one
// check before any gets another, and between equals the first heard goes.
struct APP_EXPORT DiscoveryCheckTurns {
    // Checks that run at once; the others wait for a place.
    static constexpr int kMaxRunning = 32;

    // The index in `waiting` whose turn it is, -1 when none waits.
    // `startedPerHost`: the checks each host had started in this scan.
    static qsizetype next(const QList<DiscoveryTurn>& waiting, const QHash<QString, int>& startedPerHost);
};

// What a check's last probe met at the host.
enum class DiscoveryProbeOutcome {
    answered,  // a reply, whatever it said
    refused,   // the port refused or closed the connection
    silent,    // no byte before the first-byte deadline
};

// How long one check may hold its place. A host that stays silent past the
// first-byte deadline (having accepted the connection or not) ends its check
// at once; one that answers may retry until the whole check's deadline.
class APP_EXPORT DiscoveryCheckDeadline {
public:
    static constexpr int kFirstByteMs = 1'000;
    static constexpr int kWholeCheckMs = 4'000;

    // Starts now on `clock`.
    explicit DiscoveryCheckDeadline(Clock& clock);

    // Whether the check goes on to another probe after one that met `last`.
    bool goesOn(DiscoveryProbeOutcome last) const;

private:
    Clock& m_clock;
    qint64 m_startedMs;
};
