#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "core/result/outcome.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <qqmlregistration.h>

class KugouAccountCheck;
class KugouMineServices;
class MusicProvider;
class StreamingLoadState;
class StreamingPlayFeedback;
class StreamingRowModel;

// What a category's and a singer's detail pages share: six hot songs and
// twelve albums read in one go under the page's header, the songs on the kit's
// list page (their marks, pending play and sheet). A song row plays once the
// account is checked; an album card opens the album. The full lists are the
// plain list routes of `KugouCatalogueLists`.
class APP_EXPORT KugouCataloguePageController : public QObject, protected StreamingListRoad {
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_play_feedback.h")
    Q_PROPERTY(KugouMineServices* services READ services WRITE setServices NOTIFY changed REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* albums READ albums CONSTANT)
    // The detail's load: its spinner, its failure with Retry, or its parts.
    Q_PROPERTY(StreamingLoadState* detailState READ detailState CONSTANT)
    // The hot songs.
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    // A tapped song's play: these pages have no mini player to show it.
    Q_PROPERTY(StreamingPlayFeedback* feedback READ feedback CONSTANT)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)

public:
    static constexpr int kHotSongs = 6;
    static constexpr int kDetailAlbums = 12;

    ~KugouCataloguePageController() override;

    KugouMineServices* services() const { return m_services; }
    void setServices(KugouMineServices* services);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    StreamingRowModel* albums() const { return m_albums; }
    StreamingLoadState* detailState() const { return m_detailState; }
    StreamingRowModel* model() const;
    StreamingListPage* list() const { return m_page; }
    StreamingPlayFeedback* feedback() const;
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    Q_INVOKABLE void play(int row);
    Q_INVOKABLE void openAlbum(int row);

signals:
    void changed();
    void detailChanged();
    void hint(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

protected:
    KugouCataloguePageController(Clock& clock, QObject* parent);
    virtual void localeChosen(const QString&) {}
    void show(const KugouPageActions::Opening& opening);
    // The full songs or albums page of this one; `missing` is said instead while its `id` is blank.
    void openListPage(const QString& route, const QString& id, const QVariantMap& properties, const QString& missing);
    QCoro::Task<Outcome<>> checkSignIn() override;
    StreamingSongActions* songActions() const override;

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    StreamingListPage* m_page = nullptr;
    StreamingRowModel* m_albums = nullptr;
    KugouAccountCheck* m_account = nullptr;
    StreamingLoadState* m_detailState = nullptr;
    QString m_localeName;
};
