#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/streaming_unavailable.h"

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
