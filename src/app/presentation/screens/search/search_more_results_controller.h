#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "presentation/screens/search/search_page_number_loader.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <qqmlregistration.h>

// The further results of one source and kind: the hits the results page
// holds, then pages of 20 after them, each dropping the hits already shown.
// The player's library pages by offset; a service whose lane pages further
// pages by number from where the search left them.
class APP_EXPORT SearchMoreResultsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SearchResultsController* results READ results WRITE setResults NOTIFY resultsChanged REQUIRED)
    // 0 songs, 1 albums, 2 artists; the source by its number (SearchResultsController::sources()).
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(int source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)

public:
    static constexpr int kPageSize = 20;

    explicit SearchMoreResultsController(QObject* parent = nullptr);
    ~SearchMoreResultsController() override;

    SearchResultsController* results() const { return m_results; }
    void setResults(SearchResultsController* results);
    int kind() const { return m_kind; }
    void setKind(int kind);
    int source() const { return m_source; }
    void setSource(int source);
    PagedListModel* model() const { return m_model; }
    int nextOffset() const { return m_nextOffset; }

    // Shows the hits held and, when the source pages, asks for the next page.
    Q_INVOKABLE void start();
    // The user neared the end of the list, or tapped Retry: the next page, once.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void play(const QString& key);
    Q_INVOKABLE void playNext(const QString& key);
    // A song row's more button, as on the results page: the service's sheet
    // for a streaming hit, or the entries of a sheet the results page offers
    // (sheetEntriesRequested there). Library hits open the library's song sheet with their record.
    Q_INVOKABLE void showMore(const QString& key);
    Q_INVOKABLE void chooseSheetEntry(const QString& key);
    // A streaming album or artist row: its service's page of it, whether the search or a further page found it.
    Q_INVOKABLE void openCollection(const QString& key);
    // The full record of a device library hit of this page; empty for any other.
    Q_INVOKABLE QVariantMap localSongRecord(const QString& key) const;
    // The hit left the player's library: its row goes, later pages of the
    // library start one earlier, and the results page searches again.
    Q_INVOKABLE void removeRow(const QString& key);

signals:
    void resultsChanged();
    void kindChanged();
    void sourceChanged();
    // A hit's sheet this page shows: entries of {key, label}.
    void sheetEntriesRequested(const QVariantList& options);

private:
    // A hit's preparing and playing look follows the results page's.
    void refreshRowStates();
    bool pages() const;
    // The service of the page's lane; the shared "not available" one for the library.
    StreamingSearch& laneService() const;
    // The source of the page's number.
    SearchMusicSource pageSource() const;
    void makeLoaders();
    // One further page of the lane's hits as rows; an empty text on success.
    QCoro::Task<QString> loadNumberedPage(QList<QVariantMap>* rows);
    void onPageRequested(int offset, int limit, quint64 generation);
    QCoro::Task<> loadPage(int rowOffset, quint64 generation);

    QPointer<SearchResultsController> m_results;
    PagedListModel* m_model;
    int m_kind = 0;
    int m_source = 0;
    int m_nextOffset = 0;
    QString m_keyword;
    QSet<QString> m_identities;
    QHash<QString, MusicModel> m_songs;
    QHash<QString, QJsonObject> m_recordSongs;
    // Album and artist hits of further pages by row key; the loader's by identity until their rows are made.
    QHash<QString, StreamingSearchHit> m_collectionHits;
    std::shared_ptr<QHash<QString, StreamingSearchHit>> m_loadedHits;
    std::shared_ptr<SearchPageNumberLoader<MusicModel>> m_songLoader;
    std::shared_ptr<SearchPageNumberLoader<QJsonObject>> m_itemLoader;
};
