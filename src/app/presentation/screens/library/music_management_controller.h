#pragma once
#include "app_export.h"
#include "presentation/screens/library/library_page_services.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <qqmlregistration.h>

// The music library page's own state: which tab shows, the counts its title
// shows, the reload counters it hands its tabs, the songs tab's sort and
// format filter, and the grid flags of the album and artist tabs. It follows
// the current player: a new serial empties the tabs and reloads them.
class APP_EXPORT MusicManagementController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(int initialTabIndex READ initialTabIndex WRITE setInitialTabIndex NOTIFY initialTabIndexChanged)
    Q_PROPERTY(int currentTabIndex READ currentTabIndex NOTIFY currentTabIndexChanged)
    Q_PROPERTY(QString deviceSn READ deviceSn NOTIFY deviceSnChanged)
    // Per tab index: the count its title shows, "--" while unknown ("" for the overview).
    Q_PROPERTY(QStringList countTexts READ countTexts NOTIFY countsChanged)
    Q_PROPERTY(int refreshCounter READ refreshCounter NOTIFY refreshCounterChanged)
    Q_PROPERTY(int overviewRefreshCounter READ overviewRefreshCounter NOTIFY overviewRefreshCounterChanged)
    Q_PROPERTY(QString songSortType READ songSortType WRITE setSongSortType NOTIFY songSortTypeChanged)
    Q_PROPERTY(QString songFormatFilter READ songFormatFilter WRITE setSongFormatFilter NOTIFY songFormatFilterChanged)
    // The songs total the songs tab counts against: null while unknown or filtered.
    Q_PROPERTY(QVariant totalSongCount READ totalSongCount NOTIFY countsChanged)
    Q_PROPERTY(bool albumsGridMode READ albumsGridMode NOTIFY gridModeChanged)
    Q_PROPERTY(bool artistsGridMode READ artistsGridMode NOTIFY gridModeChanged)

public:
    static constexpr int kOverviewTab = 0;
    static constexpr int kSongsTab = 1;
    static constexpr int kAlbumsTab = 2;
    static constexpr int kArtistsTab = 3;
    static constexpr int kGenresTab = 4;
    static constexpr int kSourcesTab = 5;
    enum class BackAction { ShowOverview, Pop };
    Q_ENUM(BackAction)

    explicit MusicManagementController(QObject* parent = nullptr);

    LibraryPageServices* services() const { return m_services; }
    void setServices(LibraryPageServices* services);
    int initialTabIndex() const { return m_initialTabIndex; }
    // Clamped to the six tabs; shown at once.
    void setInitialTabIndex(int index);
    int currentTabIndex() const { return m_currentTabIndex; }
    QString deviceSn() const { return m_deviceSn.value_or(QString()); }
    QStringList countTexts() const;
    int refreshCounter() const { return m_refreshCounter; }
    int overviewRefreshCounter() const { return m_overviewRefreshCounter; }
    QString songSortType() const { return m_songSortType; }
    void setSongSortType(const QString& sort);
    QString songFormatFilter() const { return m_songFormatFilter; }
    void setSongFormatFilter(const QString& format);
    QVariant totalSongCount() const;
    bool albumsGridMode() const { return m_albumsGrid; }
    bool artistsGridMode() const { return m_artistsGrid; }

    // Reads the current player's serial.
    Q_INVOKABLE void initialize();
    // A tap on the tab bar or the overview's switch: coming back to the
    // overview reloads it; re-selecting the current tab does nothing.
    Q_INVOKABLE void selectTab(int index);
    // Back on another tab shows the overview; on the overview the page pops.
    Q_INVOKABLE MusicManagementController::BackAction handleBack();
    Q_INVOKABLE void takeOverviewCounts(double songs, double albums, double artists, double sources);
    Q_INVOKABLE void takeGenreCount(int count);
    Q_INVOKABLE void takeSourceCount(const QVariant& count);
    Q_INVOKABLE void refreshOverview();
    Q_INVOKABLE void refreshAll();
    Q_INVOKABLE void toggleCurrentTabView();
    Q_INVOKABLE void appResumed();
    // The device sort value of a sort id; empty for an unknown one.
    Q_INVOKABLE static QString backendSongSort(const QString& sortId);

signals:
    void servicesChanged();
    void initialTabIndexChanged();
    void currentTabIndexChanged();
    void deviceSnChanged();
    void countsChanged();
    void refreshCounterChanged();
    void overviewRefreshCounterChanged();
    void songSortTypeChanged();
    void songFormatFilterChanged();
    void gridModeChanged();

private:
    void readDeviceSn();

    QPointer<LibraryPageServices> m_services;
    int m_initialTabIndex = 0;
    int m_currentTabIndex = 0;
    std::optional<QString> m_deviceSn;
    int m_refreshCounter = 0;
    int m_overviewRefreshCounter = 0;
    QString m_songSortType;
    QString m_songFormatFilter;
    std::optional<qint64> m_songCount, m_albumCount, m_artistCount, m_sourceCount;
    qint64 m_genreCount = 0;
    bool m_albumsGrid = false;
    bool m_artistsGrid = false;
};
