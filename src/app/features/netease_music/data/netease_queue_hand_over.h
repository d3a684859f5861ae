#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QList>
#include <QString>

// A NetEase Cloud Music song as its device control takes it.
struct APP_EXPORT NetEaseQueueCard {
    QString id;
    QString title;
    QString subtitle;
    QString coverUrl;
    QString kind = QStringLiteral("song");
    QString songId;
    QString artistName;
    QString category;  // the kind of list it was played from, when it says
    bool vipPlay = false;

    // The song id the player plays: the song id, else the card id.
    QString resolvedSongId() const { return songId.trimmed().isEmpty() ? id.trimmed() : songId.trimmed(); }
    // The artist shown for it: the artist's name, else the card's subtitle.
    QString shownArtist() const { return artistName.trimmed().isEmpty() ? subtitle.trimmed() : artistName.trimmed(); }
};

// What the search results hand to the service's device control when the
// player cannot play a hit while keeping its queue: the search hits as its
// queue, with the tapped song as the start. "Not available" until the
// service's client builds a real one.
class APP_EXPORT NetEaseQueueHandOver {
public:
    virtual ~NetEaseQueueHandOver() = default;
    // Succeeds when the player took the queue or accepted it for later.
    virtual QCoro::Task<Outcome<>> playListFromCards(QList<NetEaseQueueCard> cards, int currentIndex,
                                                     bool useCorrelatedResultV2);
    // One song on its own; a list play under way goes on.
    virtual QCoro::Task<Outcome<>> playSingleFromCard(NetEaseQueueCard card);
};
