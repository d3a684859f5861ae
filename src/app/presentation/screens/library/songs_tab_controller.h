#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "presentation/screens/library/library_page_services.h"
#include "presentation/screens/library/song_selection_controller.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>
#include <qqmlregistration.h>

class ClockTimer;

// Every song of the current player, 200 a page in one of four orders and
// optionally one format. The next page is asked for only when the view nears
// the end; a device, sort or filter change empties the list and starts again.
// The first name-ordered page of an unfiltered list is shared with the home
// screen and shown at once while the player is asked again. While the cover
// sync writes local covers, the loaded rows take their new files in place, at
// most once per two seconds and once when it ends: no reload, no jump.
class APP_EXPORT SongsTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    Q_PROPERTY(QString deviceSn READ deviceSn WRITE setDeviceSn NOTIFY deviceSnChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // UI sort id: nameAZ, nameZA, addedTimeAsc, addedTimeDesc; empty for the device's own.
    Q_PROPERTY(QString sortType READ sortType WRITE setSortType NOTIFY sortTypeChanged)
    Q_PROPERTY(QString formatFilter READ formatFilter WRITE setFormatFilter NOTIFY formatFilterChanged)
    Q_PROPERTY(int refreshCounter READ refreshCounter WRITE setRefreshCounter NOTIFY refreshCounterChanged)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY stateChanged)
    // The error view's text: a catalogue key when errorIsKey, else the device's own text.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool errorIsKey READ errorIsKey NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(QString pendingPlayIdentity READ pendingPlayIdentity NOTIFY playbackChanged)
    // The page's selection, fed with every loaded page; optional.
    Q_PROPERTY(SongSelectionController* selection READ selection WRITE setSelection NOTIFY selectionChanged)
    // The library's song count the selection counts against while pages remain; null while unknown.
    Q_PROPERTY(QVariant totalSongs MEMBER m_totalSongs NOTIFY selectionChanged)

public:
    enum class ContentState { Loading, Content, Empty, Error };
    Q_ENUM(ContentState)
    static constexpr int kPageSize = 200;
    // Pages of rows held around the ones shown; further ones are asked again when shown.
    static constexpr int kHeldPages = 5;
    static constexpr qint64 kCoverRefreshMs = 2000;
    // A dragged thumb that stays this long has stopped there: the rows under it are read.
    static constexpr qint64 kPassSettleMs = 200;

    explicit SongsTabController(QObject* parent = nullptr);
    ~SongsTabController() override;

    LibraryPageServices* services() const { return m_services; }
    void setServices(LibraryPageServices* services);
    PagedListModel* model() const { return m_model; }
    QString deviceSn() const { return m_deviceSn; }
    void setDeviceSn(const QString& sn);
    bool active() const { return m_active; }
    void setActive(bool active);
    QString sortType() const { return m_sortType; }
    void setSortType(const QString& sortId);
    QString formatFilter() const { return m_formatFilter; }
    void setFormatFilter(const QString& format);
    int refreshCounter() const { return m_refreshCounter; }
    void setRefreshCounter(int counter);
    ContentState contentState() const;
    QString errorText() const { return m_errorText; }
    bool errorIsKey() const { return m_errorIsKey; }
    bool isLoadingMore() const { return m_model->loading() && m_model->rowCount() > 0; }
    bool hasMore() const { return m_model->hasMore(); }
    QString pendingPlayIdentity() const { return m_pendingPlayIdentity; }
    SongSelectionController* selection() const { return m_selection; }
    void setSelection(SongSelectionController* selection) {
        if (selection == m_selection) return;
        m_selection = selection;
        emit selectionChanged();
    }

    // The device sort value of a UI sort id: none for none, NAME_ASC for an unknown one.
    static QString toBackendSortType(const QString& sortId);
    // The UI sort id of a device sort value; empty for an unknown one.
    static QString fromBackendSortType(const QString& sortValue);

    // The view shows rows `first` to `last`.
    Q_INVOKABLE void showRows(int first, int last) { m_model->showRows(first, last); }
    // Rows the view passes while the scroll thumb is dragged: their pages are asked only if it stays.
    Q_INVOKABLE void passRows(int first, int last) { m_model->passRows(first, last); }
    // Loads the first page once the tab is shown.
    Q_INVOKABLE void start();
    // The view is within 200 px of its end.
    Q_INVOKABLE void nearEnd();
    // The list as long as the library at once, while pages remain and its total is known, so a
    // jump lands where it aims (the pages there are read once shown); whether it spans the total.
    Q_INVOKABLE bool spanLibrary();
    // Pull to refresh and the error view's retry.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void playRow(int row);
    // The full record of the song in `row`, for its actions; empty for none.
    Q_INVOKABLE QVariantMap songRecord(int row) const;
    // Ticks or unticks the song in `row`, entering selection mode.
    Q_INVOKABLE void toggleSelection(int row);
    // Songs a batch made favourites: their loaded rows show the heart at once.
    Q_INVOKABLE void markFavorites(const QStringList& identities);
    // The device's own error text in the user's language.
    // The rows the scrollbar spans: the library's total while pages remain (when known), else the rows loaded.
    Q_INVOKABLE static int scrollSpanRows(int loaded, bool hasMore, const QVariant& total);
    Q_INVOKABLE static QString deviceText(const QString& text, const QString& localeName);

signals:
    void servicesChanged();
    void deviceSnChanged();
    void activeChanged();
    void sortTypeChanged();
    void formatFilterChanged();
    void refreshCounterChanged();
    void stateChanged();
    void playbackChanged();
    void selectionChanged();
    // The device answered in another order than the one asked for.
    void sortTypeResolved(const QString& sortId);
    void refreshed();
    // A catalogue key for a 2 s toast.
    void toastRequested(const QString& key);

private:
    void loadFirstPage(bool useCache);
    void startOver(bool load);
    void onPageRequested(int offset, int limit, quint64 generation);
    QCoro::Task<> loadPage(int offset, quint64 generation, QString sortValue, CancelToken token);
    QCoro::Task<> performPlay(MusicModel song, int requestId);
    void cancelRunning(const QString& reason);
    void setErrorText(const QString& text, bool isKey = false);
    void feedSelection(int offset, const QList<MusicModel>& songs, bool hasMore);
    std::optional<qint64> selectionTotal(bool hasMore) const;
    void scheduleCoverRefresh();
    void finishCoverRefresh();
    void reloadWithLocalCovers();

    QPointer<LibraryPageServices> m_services;
    QMetaObject::Connection m_coverBatches, m_coverRuns;
    std::unique_ptr<ClockTimer> m_coverRefreshTimer;
    PagedListModel* m_model;
    QString m_deviceSn;
    bool m_active = false;
    bool m_started = false;
    bool m_pendingReload = false;
    bool m_useCacheNext = true;
    QString m_sortType;
    QString m_formatFilter;
    int m_refreshCounter = 0;
    QString m_errorText;
    bool m_errorIsKey = false;
    bool m_hasAnswered = false;
    CancelToken m_activeRequest;
    QHash<QString, MusicModel> m_songsByIdentity;
    int m_playRequestId = 0;
    QString m_pendingPlayIdentity;
    QPointer<SongSelectionController> m_selection;
    QVariant m_totalSongs;
};
