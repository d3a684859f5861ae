#pragma once
#include "app_export.h"
#include "presentation/screens/library/library_page_services.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// One recently-added list (songs, albums or new artists): the first 20 of
// the overview's list, and a pull that reads the overview again. When
// refreshes overlap, the newest request's answer is the one that counts.
class APP_EXPORT RecentlyAddedListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    // The overview's whole list; the screen keeps its first 20.
    Q_PROPERTY(QVariantList source READ rows WRITE setSource NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The song rows again as a list model, which the song actions change in
    // place (a heart at once, back on a refusal); the rows follow it.
    Q_PROPERTY(PagedListModel* songRows READ songRows CONSTANT)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY refreshingChanged)
    // The song row whose play request runs; empty without one.
    Q_PROPERTY(QString pendingPlayIdentity READ pendingPlayIdentity NOTIFY playbackChanged)

public:
    enum class Kind { Songs, Albums, Artists };
    Q_ENUM(Kind)
    static constexpr int kMaxRows = 20;

    explicit RecentlyAddedListController(QObject* parent = nullptr);

    LibraryPageServices* services() const { return m_services; }
    void setServices(LibraryPageServices* services);
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QVariantList rows() const { return m_rows; }
    void setSource(const QVariantList& source);
    bool isRefreshing() const { return m_refreshing; }
    PagedListModel* songRows() const { return m_songRows; }

    QString pendingPlayIdentity() const { return m_pendingPlayIdentity; }

    Q_INVOKABLE void refresh();
    // Plays the song of row `index` alone on the player; a newer tap supersedes it.
    Q_INVOKABLE void playRow(int index);
    // The song of row `index` for its actions, with the heart it shows now; empty for none.
    Q_INVOKABLE QVariantMap songRecord(int index) const;

signals:
    void servicesChanged();
    void kindChanged();
    void rowsChanged();
    void refreshingChanged();
    // The device's failure text, as it came.
    void toastRequested(const QString& text);
    void playbackChanged();
    // A catalogue key for a 2 s toast.
    void messageRequested(const QString& key);

private:
    void setRows(const QVariantList& rows);
    void onSongRowsChanged(int first, int last);
    QCoro::Task<> performRefresh(quint64 request);
    QCoro::Task<> performPlay(MusicModel song, int requestId);

    QPointer<LibraryPageServices> m_services;
    Kind m_kind = Kind::Songs;
    QVariantList m_rows;
    PagedListModel* m_songRows;
    bool m_showingSongs = false;
    quint64 m_latestRequest = 0;
    bool m_refreshing = false;
    int m_playRequestId = 0;
    QString m_pendingPlayIdentity;
};
