#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QObject>
#include <functional>
#include <qqmlregistration.h>

// One list of a QQ Music listing page that the player sends a page at a
// time: its first load and its next pages, each load of one generation (a
// refresh drops a next page in flight and its end clears both marks), pages
// merged by the list's item key, and the rows the view draws. A failure is
// kept, and shown only while nothing is loaded.
class APP_EXPORT QqMusicPagedList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the QQ Music listing pages.")
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // "loading", "error", "empty" or "items": what the view shows.
    Q_PROPERTY(QString view READ view NOTIFY stateChanged)
    // The larger of the rows loaded and the total the player reports.
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    // A page the player answered; `accepted` runs only when the page is taken.
    struct Reply {
        QqMusicSearchPageData page;
        std::function<void(bool loadMore)> accepted;
    };
    // `page`: 0 for a first load, else the next; `cursor`: the loaded page's, for a next page.
    using Loader = std::function<QCoro::Task<Outcome<Reply>>(int page, QString cursor)>;
    enum class Paging { byNumber, byCursor, onePage };
    enum class MergedPaging { reply, replyWithoutCursor, countMerged };

    QqMusicPagedList(Loader loader, QqMusicListingRules::ItemKey key, QObject* parent = nullptr);
    void setPaging(Paging paging) { m_paging = paging; }
    void setMergedPaging(MergedPaging merged) { m_merged = merged; }

    StreamingRowModel* model() const { return m_model; }
    bool loading() const;
    bool loadingMore() const;
    QString error() const;
    void setLocaleName(const QString& name);
    QString view() const;
    int count() const;
    bool loaded() const { return m_page.has_value(); }
    const std::optional<QqMusicSearchPageData>& page() const { return m_page; }
    QList<QqMusicItem> items() const { return m_page ? m_page->items : QList<QqMusicItem>{}; }
    QqMusicItem itemAt(int row) const;

    // The first page again (a pull, a retry); nothing while one runs.
    Q_INVOKABLE void load();
    // The next page: only with a page loaded that has more, and nothing running.
    Q_INVOKABLE void loadMore();
    // The rows whose key is `key` leave, and the total drops by one (not below 0).
    void removeKey(const QString& key);

signals:
    void stateChanged();
    void loaded(bool loadMore);
    // A load of the current generation ended, taken or failed.
    void finished();

private:
    // Page `index` merged into the list; the page carries the rows not shown yet.
    QCoro::Task<Outcome<StreamingPage>> fetch(int index);
    void reindex();

    Loader m_loader;
    QqMusicListingRules::ItemKey m_key;
    StreamingRowModel* m_model;
    Paging m_paging = Paging::byNumber;
    MergedPaging m_merged = MergedPaging::reply;
    std::optional<QqMusicSearchPageData> m_page;
    QHash<QString, qsizetype> m_index;  // item key → row, for the next page's merge
    quint64 m_generation = 0;
};
