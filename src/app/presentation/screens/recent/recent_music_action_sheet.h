#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "domain/recent/recent_music_source_identity.h"
#include "features/unified_favorites/presentation/favorite_hub_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

struct StreamingSongActionStep;
class StreamingServiceRegistry;

// The actions of one recently played song, by where it came from: a library
// song gets the library's options sheet (the page runs those), a streaming
// song what its service's song actions offer (their own sheet, or entries for
// the page's menu), found in the registry by the record's package. A service
// without song actions leaves what the page can do itself: Remove.
class APP_EXPORT RecentMusicActionSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The streaming services come from here, asked at each press.
    Q_PROPERTY(FavoriteHubServices* services MEMBER m_services NOTIFY settingsChanged REQUIRED)
    // Whether favourite and add-to-library entries are offered.
    Q_PROPERTY(bool showFavoriteAction MEMBER m_showFavoriteAction NOTIFY settingsChanged)

public:
    static const QString kUnsupported;

    explicit RecentMusicActionSheet(QObject* parent = nullptr);

    // Opens the actions of a recent record (a song's JSON map).
    Q_INVOKABLE void open(const QVariantMap& record, bool offersRemove);
    // An entry of the options handed out by optionsRequested.
    Q_INVOKABLE void choose(const QString& key);

signals:
    void settingsChanged();
    // A library song: the page opens the library's options sheet.
    void localRequested(const QVariantMap& record);
    // Entries of {key, label} for the page's menu.
    void optionsRequested(const QVariantList& options);
    void removeRequested();
    void toast(const QString& text);

private:
    const StreamingServiceRegistry* registry() const;
    QCoro::Task<> openStreaming();
    QCoro::Task<> chooseStreaming(QString key);
    void apply(const StreamingSongActionStep& step);
    void offerRemoveOnly();

    QPointer<FavoriteHubServices> m_services;
    bool m_showFavoriteAction = true;
    MusicModel m_song;
    RecentMusicSourceIdentity m_identity;
    bool m_offersRemove = false;
};
