#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include <QAbstractListModel>
#include <QPointer>
#include <memory>
#include <qqmlregistration.h>

class StreamingLoadState;
class StreamingRowMarks;

// A service's paged list, typed: the rows every list draws (id, title,
// subtitle, cover, quality badge, favourite, playing mark) over one
// `StreamingPageSource`. The first page's fate is the load state's (loading,
// loaded, empty, failed with Retry, signed out); a later page that fails
// keeps the rows and offers its own retry at the list's end. A reload whose
// first page fails over rows shown keeps them, their paging and the view's
// place: the failure with Retry is for an empty list only.
class APP_EXPORT StreamingRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page's controller")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY pagingChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY pagingChanged)
    // A later page failed; its words, for the list's footer.
    Q_PROPERTY(QString moreFailure READ moreFailure NOTIFY pagingChanged)
    Q_PROPERTY(StreamingLoadState* state READ state CONSTANT)

public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        CoverRole,
        QualityRole,
        FavouriteRole,
        MarkRole,
        RecordRole,
        IndexRole,
    };

    explicit StreamingRowModel(QObject* parent = nullptr);
    ~StreamingRowModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // The model owns its source; a new one starts a new list (nothing loads until reload()).
    void setSource(std::unique_ptr<StreamingPageSource> source);
    StreamingPageSource* source() const { return m_source.get(); }
    void setMarks(StreamingRowMarks* marks);
    // Views (and model testers) ask for the next page whenever they can. A list
    // whose next page waits for the user to near its end turns those asks off
    // and calls loadMore() itself.
    void setViewFetches(bool fetches) { m_viewFetches = fetches; }

    StreamingLoadState* state() const { return m_state; }
    bool hasMore() const { return m_hasMore; }
    // Not while the pages shown are read again: that reading is silent, its footer would come and go.
    bool loadingMore() const { return m_loading && !m_rows.isEmpty() && !m_readingInPlace; }
    QString moreFailure() const;
    const QList<StreamingRow>& rows() const { return m_rows; }
    const StreamingRow* rowAt(int row) const;

    // From the first page again; the rows shown stay until it lands.
    Q_INVOKABLE void reload();
    // The pages shown read again, one after another, for a list the user comes back to after a
    // page that may have changed it: the rows shown stay until the last page lands, then only
    // the rows that changed change, so the view keeps its place and the rows loaded past the
    // first page. A page that fails keeps the rows and their paging as they were.
    Q_INVOKABLE void reloadInPlace();
    // From the first page again, showing `shown` until it lands (a page that opens with what
    // the place it came from held); a first page that fails keeps them, as reload()'s does.
    void reloadShowing(QList<StreamingRow> shown);
    // A page whose failed reload empties its list for the failure and its Retry.
    void setEmptiesOnFailedReload(bool empties) { m_emptiesOnFailedReload = empties; }
    // The next page, whatever the view does (a footer's Retry).
    Q_INVOKABLE void loadMore();
    // The list shown again (its tab chosen): one never loaded, or whose first page was called
    // off or failed, loads; one that loaded keeps its rows and its footer's retry.
    void revisit();
    // Calls off the page in flight, as if it had not been asked for: the rows shown stay.
    void cancel();
    Q_INVOKABLE QVariant recordAt(int row) const;
    // The first row with this id; -1 without one.
    Q_INVOKABLE int indexOfId(const QString& id) const;
    // A row's favourite changed here (an optimistic flip, its rollback).
    void setFavourite(int row, bool favourite);
    // A row a later page repeats, with its newer fields; it keeps its place.
    void updateRow(int row, StreamingRow value);
    // A row the user removed (an unfollowed singer, a deleted playlist); the next page still follows the rest.
    void removeRow(int row);
    void clear();
    // A list that comes whole with its page (a hub's lane): these rows, no
    // paging, loaded (or empty) at once. The same rows again change nothing,
    // so a view keeps its place when something else on the page changed;
    // false then. Rows that start with the ones held (a lane grown by a
    // page) arrive as an insert after them, so the view keeps its place too.
    bool setRows(QList<StreamingRow> rows);
    // A row by value, for a delegate that hands its whole row on.
    Q_INVOKABLE StreamingRow rowValue(int row) const;

signals:
    void countChanged();
    void pagingChanged();
    // A page landed (its index), for pages that follow the first rows.
    void pageLoaded(int index);

private:
    // A whole list's new rows over the ones it holds, keeping those that stand at its head and
    // tail; false when none stands.
    bool keepStandingRows(const QList<StreamingRow>& rows);
    // The whole list swapped at once: the view rebuilds every row.
    void resetRows(QList<StreamingRow> rows);
    QCoro::Task<> load(int index, QString cursor, quint64 generation);
    QCoro::Task<> loadInPlace(int pages, quint64 generation);
    void refreshMarks();
    void settleCancelled(bool first);

    // Shared with the page in flight, so a replaced source outlives its last answer.
    std::shared_ptr<StreamingPageSource> m_source;
    StreamingLoadState* m_state = nullptr;
    QPointer<StreamingRowMarks> m_marks;
    QList<StreamingRow> m_rows;
    quint64 m_generation = 0;
    int m_nextIndex = 0;
    QString m_nextCursor;
    bool m_hasMore = false;
    bool m_loading = false;
    bool m_replaceOnNext = false;
    bool m_readingInPlace = false;
    bool m_viewFetches = true;
    bool m_emptiesOnFailedReload = false;
    Failure m_moreFailure{OutcomeKind::None, {}};
};
