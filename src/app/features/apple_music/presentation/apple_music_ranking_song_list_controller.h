#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QObject>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>

class Clock;

// A song chart as one numbered list, handed over whole by its opener: a tap
// plays the one song on the player over the kit's play road (the sign-in
// check, the row preparing until the player reports it, one word when it
// fails); each row's sheet offers all five entries.
class APP_EXPORT AppleMusicRankingSongListController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppleMusicScreens* screens READ screens WRITE setScreens NOTIFY songsChanged REQUIRED)
    // The songs as item maps, in rank order.
    Q_PROPERTY(QVariantList songs READ songs WRITE setSongs NOTIFY songsChanged)
    // Title, subtitle, cover and the record's letter (`AppleMusicRowRecord`), in rank order.
    Q_PROPERTY(StreamingRowModel* rows READ rows CONSTANT)
    Q_PROPERTY(AppleMusicSongActionsController* sheet READ sheet CONSTANT)
    Q_PROPERTY(QString accent READ accent CONSTANT)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit AppleMusicRankingSongListController(QObject* parent = nullptr);
    explicit AppleMusicRankingSongListController(Clock& clock, QObject* parent = nullptr);
    ~AppleMusicRankingSongListController() override;

    AppleMusicScreens* screens() const { return m_screens; }
    void setScreens(AppleMusicScreens* screens);
    QVariantList songs() const { return m_songMaps; }
    void setSongs(const QVariantList& songs);
    StreamingRowModel* rows() const;
    StreamingListPage* list() const { return m_list; }
    AppleMusicSongActionsController* sheet() const { return m_sheet.get(); }
    QString accent() const { return QStringLiteral("#FB213E"); }

    Q_INVOKABLE void playAt(int index);
    Q_INVOKABLE void songMore(int index);

signals:
    void songsChanged();

private:
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;

    AppleMusicScreens* m_screens = nullptr;
    QVariantList m_songMaps;
    QList<AppleMusicItem> m_songs;
    std::unique_ptr<AppleMusicSongActionsController> m_sheet;
    AppleMusicRowSheet m_rowSheet{*m_sheet};
    QList<StreamingRow> m_shown;
    StreamingListPage* m_list;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
