#pragma once
#include "app_export.h"
#include <QAbstractListModel>
#include <QSet>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

class ClockTimer;

// A list of device data that arrives a page at a time. A page is merged into
// the rows by position (inserts, replacements, removals), never by a reset,
// so a view keeps its scroll position and delegates across a reload. Every
// reload starts a new load generation; pages of an older one are dropped.
class APP_EXPORT PagedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the library lists")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    static constexpr int kDefaultPageSize = 50;
    // Rows left below the last visible one when the next page is asked for.
    static constexpr int kDefaultPrefetchRows = 10;
    static constexpr int kRowRole = Qt::UserRole;

    explicit PagedListModel(QStringList fieldNames, QObject* parent = nullptr);
    ~PagedListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    bool loading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }
    QString errorText() const { return m_errorText; }
    quint64 generation() const { return m_generation; }
    int pageSize() const { return m_pageSize; }
    void setPageSize(int size) { m_pageSize = qMax(1, size); }
    void setPrefetchRows(int rows) { m_prefetchRows = qMax(0, rows); }
    // Views ask their model for more whenever they can. A list whose next
    // page waits for the user to near its end turns those asks off and
    // calls fetchNext() itself.
    void setViewMayFetch(bool may) { m_viewMayFetch = may; }
    // The next page, whatever the view may do; nothing while one is loading.
    void fetchNext();

    // Starts again from the first page; the rows stay until pages replace them.
    Q_INVOKABLE void reload();
    // Whether a view showing rows up to `lastVisibleRow` should ask for more now.
    Q_INVOKABLE bool shouldFetchMore(int lastVisibleRow) const;
    Q_INVOKABLE void fetchMoreIfNeeded(int lastVisibleRow);
    Q_INVOKABLE QVariantMap rowAt(int row) const;
    // The first row whose `field` equals `value`; -1 without one.
    int indexOfField(const QString& field, const QVariant& value) const;
    // One field of one row changed in place (an optimistic flag, a rollback).
    void setField(int row, const QString& field, const QVariant& value);

    // A long list holds the contents of at most `pages` pages around the rows
    // shown (0: all of them); the others stay as rows with empty fields, so
    // the view keeps its length and place, and are asked again once shown.
    void setHeldPages(int pages) { m_heldPages = qMax(0, pages); }
    // The view shows rows `first` to `last`: it stands or has landed there.
    Q_INVOKABLE void showRows(int first, int last);
    // The view passes rows `first` to `last` on its way (the scroll thumb dragged over them):
    // they are held and let go as shown rows are, but the pages let go there are asked only
    // once the view has stayed `settleMs` on the timer's clock, or lands (showRows), so a
    // jump's first asks are its destination's. Without a timer, passing is landing.
    Q_INVOKABLE void passRows(int first, int last);
    // The timer is the model's own (made without a parent).
    void setSettleTimer(std::unique_ptr<ClockTimer> timer, qint64 settleMs);
    // A long list whose total is known grows to `rows` at once, the pages not
    // read yet standing as released ones: a jump far ahead (End, the scroll
    // bar) lands where it aims, and the pages there are asked for once the view
    // reports them shown; a view reports only where it lands, not where it stood.
    // The rows then reach the total, so no next page is asked past them.
    // Only while pages remain, with held pages on, and past what is loaded.
    void spanTo(int rows);
    // Rows whose contents are held.
    int heldRows() const { return int(m_rows.size()) - m_releasedRows; }
    bool isRowHeld(int row) const { return row >= 0 && row < m_rows.size() && !m_released.contains(row / m_pageSize); }

    // A page of the load generation `generation` that starts at `offset`.
    // Returns false when the page is stale and was dropped.
    bool applyPage(quint64 generation, int offset, const QList<QVariantMap>& rows, bool hasMore);
    bool failPage(quint64 generation, const QString& message);
    // Rows above the first one, for a list that started part-way; the next
    // pages follow the rows as before. Only while no page is loading.
    void prependRows(const QList<QVariantMap>& rows);
    // Empties the list and forgets every page in flight.
    void clear();
    // One confirmed row left (the user removed its song); the rows after it
    // move up, and a page in flight still lands right after them.
    void removeRowAt(int row);

signals:
    // Ask for the rows [offset, offset + limit) of load generation `generation`.
    void pageRequested(int offset, int limit, quint64 generation);
    void countChanged();
    // The contents of these rows were let go (their place stays).
    void rowsReleased(const QList<QVariantMap>& rows);
    void loadingChanged();
    void hasMoreChanged();
    void errorTextChanged();

protected:
    // Subclasses load the page; by default the request goes out as a signal.
    virtual void requestPage(int offset, int limit, quint64 generation);

private:
    void startPage();
    void setLoading(bool loading);
    void setHasMore(bool hasMore);
    void setErrorText(const QString& text);
    void holdAroundShown();
    void placeShown(int first, int last);
    void recountReleased();
    bool applyRefetch(int offset, const QList<QVariantMap>& rows);

    QStringList m_fields;
    QList<QVariantMap> m_rows;
    quint64 m_generation = 0;
    int m_loadedInGeneration = 0;  // rows the current generation has confirmed
    int m_removedInFlight = 0;     // confirmed rows removed since the page in flight was asked for
    int m_pageSize = kDefaultPageSize;
    int m_prefetchRows = kDefaultPrefetchRows;
    bool m_loading = false;
    bool m_hasMore = true;
    bool m_viewMayFetch = true;
    int m_heldPages = 0;
    int m_shownFirst = 0;
    int m_shownLast = -1;
    std::unique_ptr<ClockTimer> m_settle;  // runs while the view passes rows
    qint64 m_settleMs = 0;
    QSet<int> m_released;  // pages whose rows hold the placeholder
    int m_releasedRows = 0;
    QSet<int> m_refetchOffsets;  // the released pages asked again, while in flight
    bool m_nextAfterRefetch = false;
    QVariantMap m_placeholder;
    QString m_errorText;
};
