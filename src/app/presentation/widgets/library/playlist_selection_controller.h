#pragma once
#include "app_export.h"
#include "presentation/widgets/library/playlist_list_source.h"
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The playlist selection sheet's list: loading, then the playlists (maybe
// none) or an error with a reload. It lists and picks; it adds nothing.
class APP_EXPORT PlaylistSelectionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaylistListSource* source READ source WRITE setSource NOTIFY sourceChanged REQUIRED)
    // Batch mode: the number of selected songs (the reply then carries catalogue revisions); -1 in song mode.
    Q_PROPERTY(int selectedCount READ selectedCount WRITE setSelectedCount NOTIFY selectedCountChanged)
    Q_PROPERTY(ViewState state READ state NOTIFY changed)
    Q_PROPERTY(ErrorKind errorKind READ errorKind NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY changed)

public:
    enum class ViewState { Loading, Error, Empty, List };
    Q_ENUM(ViewState)
    // DeviceMessage: `errorText` as the device wrote it; Default: the catalogue's
    // "failed to get the playlist list"; Network: "Network error: " + `errorText`.
    enum class ErrorKind { None, DeviceMessage, Default, Network };
    Q_ENUM(ErrorKind)

    struct Verdict {
        ViewState state = ViewState::Loading;
        ErrorKind errorKind = ErrorKind::None;
        QString errorText;
        QList<PlaylistItem> playlists;
    };
    static Verdict judge(const PlaylistListSource::Reply& reply);

    explicit PlaylistSelectionController(QObject* parent = nullptr);

    PlaylistListSource* source() const { return m_source; }
    void setSource(PlaylistListSource* source);
    int selectedCount() const { return m_selectedCount; }
    void setSelectedCount(int count);
    ViewState state() const { return m_verdict.state; }
    ErrorKind errorKind() const { return m_verdict.errorKind; }
    QString errorText() const { return m_verdict.errorText; }
    QVariantList playlists() const;

    // First load and the reload button; an answer to an older load is dropped.
    Q_INVOKABLE void load();
    // The whole item of a row, as the sheet hands it back.
    Q_INVOKABLE QVariantMap item(int row) const;

signals:
    void sourceChanged();
    void selectedCountChanged();
    void changed();

private:
    QCoro::Task<> run(quint64 generation);

    QPointer<PlaylistListSource> m_source;
    int m_selectedCount = -1;
    quint64 m_generation = 0;
    Verdict m_verdict;
};
