#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QObject>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>

// A song chart as one numbered list, handed over whole by its opener: a tap
// plays the one song on the player, unguarded; each row's sheet offers all
// five entries.
class APP_EXPORT AppleMusicRankingSongListController : public QObject {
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
    explicit AppleMusicRankingSongListController(QObject* parent = nullptr);
    ~AppleMusicRankingSongListController() override;

    AppleMusicScreens* screens() const { return m_screens; }
    void setScreens(AppleMusicScreens* screens);
    QVariantList songs() const { return m_songMaps; }
    void setSongs(const QVariantList& songs);
    StreamingRowModel* rows() const { return m_rows; }
    AppleMusicSongActionsController* sheet() const { return m_sheet.get(); }
    QString accent() const { return QStringLiteral("#FB213E"); }

    Q_INVOKABLE void playAt(int index);
    Q_INVOKABLE void songMore(int index);

signals:
    void songsChanged();

private:
    AppleMusicScreens* m_screens = nullptr;
    QVariantList m_songMaps;
    QList<AppleMusicItem> m_songs;
    std::unique_ptr<AppleMusicSongActionsController> m_sheet;
    AppleMusicRowSheet m_rowSheet{*m_sheet};
    StreamingRowModel* m_rows = new StreamingRowModel(this);
};
