#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "data/services/streaming/capabilities/streaming_search_host.h"

QCoro::Task<Outcome<>> StreamingSearch::checkUsable() { co_return StreamingUnavailable::failure(); }

QCoro::Task<Outcome<StreamingSearchPage>> StreamingSearch::searchPage(StreamingSearchKind, QString, int, int) {
    co_return StreamingUnavailable::failure();
}

QCoro::Task<Outcome<StreamingSearchPage>> StreamingSearch::searchLane(StreamingSearchKind kind, QString keyword,
                                                                       int pageSize) {
    co_return co_await searchPage(kind, std::move(keyword), firstPage(), pageSize);
}

QCoro::Task<Outcome<>> StreamingSearch::playHit(QList<StreamingSearchHit>, int) {
    co_return StreamingUnavailable::failure();
}

QCoro::Task<Outcome<>> StreamingSearch::playNext(StreamingSearchHit) { co_return StreamingUnavailable::failure(); }

QCoro::Task<Outcome<StreamingSearchSheetChoice>> StreamingSearch::showSongSheet(StreamingSearchHit) {
    co_return StreamingUnavailable::failure();
}

QCoro::Task<Outcome<>> StreamingSearch::openAlbum(StreamingSearchHit) { co_return StreamingUnavailable::failure(); }

QCoro::Task<Outcome<>> StreamingSearch::openArtist(StreamingSearchHit) { co_return StreamingUnavailable::failure(); }

namespace {
const QString& kStreamingSearchActionsUnavailable = StreamingSearchHost::kActionsUnavailable;
}  // namespace

QCoro::Task<> StreamingSearch::playInOwnQueue(std::shared_ptr<StreamingSearchHost> host, quint64 generation,
                                              MusicModel, QString, QList<MusicModel>) {
    host->clearPreparing(generation);
    host->toast(kStreamingSearchActionsUnavailable, QString());
    co_return;
}

QCoro::Task<> StreamingSearch::chooseSongSheetEntry(std::shared_ptr<StreamingSearchHost>, MusicModel, QString) {
    co_return;
}

QCoro::Task<> StreamingSearch::showSongMore(std::shared_ptr<StreamingSearchHost> host, MusicModel) {
    host->toast(kStreamingSearchActionsUnavailable, QString());
    co_return;
}

QString StreamingSearch::recordIdentity(const QJsonObject& record) const {
    for (const char* key : {"id", "albumId", "singerId"}) {
        const QString value = record.value(QLatin1String(key)).toVariant().toString().trimmed();
        if (!value.isEmpty()) return value;
    }
    return {};
}

QCoro::Task<> StreamingSearch::playRecord(std::shared_ptr<StreamingSearchHost> host, quint64 generation, QJsonObject,
                                          QList<QJsonObject>) {
    host->clearPreparing(generation);
    host->toast(kStreamingSearchActionsUnavailable, QString());
    co_return;
}

QCoro::Task<> StreamingSearch::showRecordMore(std::shared_ptr<StreamingSearchHost> host, QJsonObject) {
    host->toast(kStreamingSearchActionsUnavailable, QString());
    co_return;
}
