#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "features/qq_music/presentation/qq_music_listing_source.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QObject>
#include <functional>
#include <qqmlregistration.h>

// One list of a QQ Music library page that the player sends a page at a
// time (the listing source pages and merges it): its first load and its next
// pages, the rows the view draws, and what the view shows. A failure is kept,
// and shown only while nothing is loaded.
class APP_EXPORT QqMusicPagedList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the QQ Music listing pages.")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    // Its rows, their load state and their next page's, as the kit's row model holds them.
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // "loading", "error", "empty" or "items": what the view shows.
    Q_PROPERTY(QString view READ view NOTIFY stateChanged)
    // The larger of the rows loaded and the total the player reports.
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    using Reply = QqMusicListingSource::Reply;
    using Loader = QqMusicListingSource::Loader;
    using Paging = QqMusicListingSource::Paging;
    using MergedPaging = QqMusicListingSource::MergedPaging;

    QqMusicPagedList(Loader loader, QqMusicListingRules::ItemKey key, QObject* parent = nullptr);
    void setPaging(Paging paging) { m_source->setPaging(paging); }
    void setMergedPaging(MergedPaging merged) { m_source->setMergedPaging(merged); }

    StreamingRowModel* model() const { return m_model; }
    bool loading() const;
    bool loadingMore() const;
    QString error() const;
    void setLocaleName(const QString& name);
    QString view() const;
    int count() const;
    bool loaded() const { return m_source->page().has_value(); }
    const std::optional<QqMusicSearchPageData>& page() const { return m_source->page(); }
    QList<QqMusicItem> items() const { return m_source->items(); }
    QqMusicItem itemAt(int row) const { return m_source->itemAt(row); }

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
    StreamingRowModel* m_model;
    QqMusicListingSource* m_source;  // the model's
};
