#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class KugouAccountCheck;
class KugouMineServices;
class MusicProvider;

// The free-songs zone: the zone read afresh on every visit (the one the
// section holds shown meanwhile), one load generation, and a tapped song
// played with the other songs still free, checked on the app's clock (one
// reload when its window has ended), over the kit's play road: the sign-in
// check, the card preparing until the player reports the song, one word when
// it fails. One play at a time.
class APP_EXPORT KugouFreeSongsController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_PROPERTY(KugouMineServices* services READ services WRITE setServices NOTIFY linksChanged REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY linksChanged)
    // The zone the section holds, as `rowOf` hands it on: shown until the page's own read lands.
    Q_PROPERTY(StreamingRow initialPayload READ initialPayload WRITE setInitialPayload NOTIFY changed)
    Q_PROPERTY(bool autoplay MEMBER m_autoplayPending NOTIFY linksChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The zone's songs: title, singer, cover and the quality label; the record holds its badge.
    // Their state is the page's read: loading, loaded, or failed with the zone shown so far kept.
    Q_PROPERTY(StreamingRowModel* songs READ songs CONSTANT)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY linksChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(int generation READ generation NOTIFY changed)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit KugouFreeSongsController(QObject* parent = nullptr);
    explicit KugouFreeSongsController(Clock& clock, QObject* parent = nullptr);
    ~KugouFreeSongsController() override;

    KugouMineServices* services() const { return m_services; }
    void setServices(KugouMineServices* services);
    MusicProvider* music() const;
    void setMusic(MusicProvider* music);
    StreamingRow initialPayload() const { return m_payload ? rowOf(*m_payload) : StreamingRow{}; }
    void setInitialPayload(const StreamingRow& zone);
    QString title() const { return m_payload ? m_payload->title : QString(); }
    StreamingRowModel* songs() const { return m_list->rows(); }
    StreamingListPage* list() const { return m_list; }
    QString localeName() const { return m_list->localeName(); }
    void setLocaleName(const QString& name);
    bool busy() const { return m_busy; }
    int generation() const { return m_generation; }

    // The zone as pages hand it on and back: its title, intro and picture, its songs in the record.
    static StreamingRow rowOf(const KugouFreeSongsPayload& payload);
    static KugouFreeSongsPayload payloadOf(const StreamingRow& zone);
    // The songs free at `now`, in the zone's order, and where `songId` stands among them (-1: not free).
    struct Selection {
        QList<KugouFreeSongDto> songs;
        int start = -1;
    };
    static Selection playableAt(const QList<KugouFreeSongDto>& zone, const QString& songId, const QDateTime& now);

    // The master panel's description as styled text: the first `highlight` in `intro` drawn in
    // the highlight colour, every part escaped; plain when the highlight is empty or absent.
    Q_INVOKABLE static QString highlighted(const QString& intro, const QString& highlight);

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void play(const QString& songId);

signals:
    void linksChanged();
    void changed();
    // A play that did not go, once: the zone's own words (its window ended) or the player's.
    void hint(const QString& text);
    // A play found the account signed out: the sign-in page opens.
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QDateTime now() const;
    const KugouFreeSongDto* find(const QString& songId) const;
    void setPayload(KugouFreeSongsPayload payload);
    // True when this load's answer was taken.
    QCoro::Task<bool> runLoad();
    // The zone's row of `songId`; -1 when it has none.
    int rowOf(const QString& songId) const;
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    Failure refusal(const QString& key, const QString& said = {}) const;

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    Clock& m_clock;
    std::optional<KugouFreeSongsPayload> m_payload;
    StreamingListPage* m_list;
    KugouAccountCheck* m_account;
    bool m_busy = false;
    bool m_autoplayPending = false;
    int m_generation = 0;
};
