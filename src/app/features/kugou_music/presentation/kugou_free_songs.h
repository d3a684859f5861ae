#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class KugouAccountCheck;
class KugouMineServices;
class StreamingListController;
class StreamingListPage;

// What the zone's opener hands: the zone the section holds (as `rowOf` gives it) and whether
// to play its first song.
struct APP_EXPORT KugouFreeSongsGiven {
    Q_GADGET
    Q_PROPERTY(QVariant initialPayload MEMBER initialPayload)
    Q_PROPERTY(bool autoplay MEMBER autoplay)
public:
    QVariant initialPayload;
    bool autoplay = false;
};

// The free-songs zone as the kit's list route (`route`). What a play decides is here.
namespace KugouFreeSongs {
APP_EXPORT StreamingListRoute route(const QString& name);
// The zone as pages hand it on and back: its title, intro and picture, its songs in the record.
APP_EXPORT StreamingRow rowOf(const KugouFreeSongsPayload& payload);
APP_EXPORT KugouFreeSongsPayload payloadOf(const StreamingRow& zone);
// The zone's cards: title, singer, cover and the quality label; the record holds its badge.
APP_EXPORT QList<StreamingRow> cards(const KugouFreeSongsPayload& payload);
// The songs free at `now`, in the zone's order, and where `songId` stands among them (-1: not free).
struct Selection {
    QList<KugouFreeSongDto> songs;
    int start = -1;
};
APP_EXPORT Selection playableAt(const QList<KugouFreeSongDto>& zone, const QString& songId, const QDateTime& now);
// The master panel's description as styled text: the first `highlight` in `intro` drawn in
// the highlight colour, every part escaped; plain when the highlight is empty or absent.
APP_EXPORT QString highlighted(const QString& intro, const QString& highlight);
}  // namespace KugouFreeSongs

// The zone a free-songs page shows over its list: read afresh on every visit
// (the zone handed over shown meanwhile, and kept when a read fails), one load
// generation, and a tapped song played with the other songs still free,
// checked on the list's clock (one reload when its window has ended). One play
// at a time; the list carries the sign-in check, the card's mark and the word
// of a failure.
class APP_EXPORT KugouFreeSongsZone final : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(int generation READ generation NOTIFY changed)

public:
    KugouFreeSongsZone(StreamingListController& owner, StreamingListPage& list, KugouMineServices* services,
                       std::optional<KugouFreeSongsPayload> handed, bool autoplay);
    ~KugouFreeSongsZone() override;

    QString title() const { return m_payload ? m_payload->title : QString(); }
    bool busy() const { return m_busy; }
    int generation() const { return m_generation; }
    KugouAccountCheck& account() const { return *m_account; }

    Q_INVOKABLE static QString highlighted(const QString& intro, const QString& highlight) {
        return KugouFreeSongs::highlighted(intro, highlight);
    }
    Q_INVOKABLE void reload();
    Q_INVOKABLE void play(const QString& songId);
    // The list's play of a card.
    QCoro::Task<Outcome<>> playRow(StreamingRow row);

signals:
    void changed();

private:
    const KugouFreeSongDto* find(const QString& songId) const;
    void setPayload(KugouFreeSongsPayload payload);
    // True when this load's answer was taken.
    QCoro::Task<bool> runLoad();
    Failure refusal(const QString& key) const;

    // The owner's list: it goes before this when the owner drops its page.
    QPointer<StreamingListPage> m_list;
    QPointer<KugouMineServices> m_services;
    Clock& m_clock;
    KugouAccountCheck* m_account;
    std::optional<KugouFreeSongsPayload> m_payload;
    bool m_busy = false;
    bool m_autoplayPending = false;
    int m_generation = 0;
};
