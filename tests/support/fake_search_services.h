/*
 * Stands in for the device library with coroutines that log the call first, may then wait at a
 * gate, and last build an answer from the count and failure fields. Because those fields are read
 * after the gate, a test can change them while a search is held.
 */
#pragma once
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "data/services/search/search_device_library.h"
#include "data/services/device_api/api_service.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/streaming/streaming_service_registry.h"
#include <QStringList>
#include <functional>
#include <optional>

// Fakes of what the search state and its lanes call. Every call is counted;
// a reply can be held back behind a gate the test opens. Each service's own
// search client stands in its own file (fake_<service>_search.h).
namespace FakeSearch {

// Holds answers back until the test opens it.
struct Gate {
    // Null until the first `close`, and then `pass` goes straight through.
    std::shared_ptr<AsyncLatch> latch;
    // Each close makes a fresh latch. Searches already waiting stay on the earlier one, so open
    // the gate before closing it again.
    void close() { latch = AsyncLatch::create(); }
    void open() {
        if (latch) latch->open();
    }
    QCoro::Task<> pass(Clock& clock) {
        // The local copy keeps this latch alive across the suspension even if `close` replaces the
        // member meanwhile.
        auto held = latch;
        if (held) co_await AsyncLatch::wait(held, clock, -1);
    }
};

inline MusicModel song(int n) {
    MusicModel m;
    m.name = QStringLiteral("Song %1").arg(n);
    m.path = QStringLiteral("/music/%1.flac").arg(n);
    return m;
}

class DeviceLibrary final : public SearchDeviceLibrary {
public:
    explicit DeviceLibrary(Clock& clock) : m_clock(clock) {}
    int songCount = 3;
    bool songsFail = false;
    int albumCount = 2;
    int artistCount = 2;
    QStringList singlesCalls, albumCalls, artistCalls, spotifyCalls;
    Gate songsGate, albumsGate;

    QCoro::Task<ApiResult<QList<MusicModel>>> searchSinglesPage(QString keyword, CancelToken token, int limit,
                                                                int offset) override {
        singlesCalls.append(QStringLiteral("%1|%2|%3").arg(keyword).arg(limit).arg(offset));
        co_await songsGate.pass(m_clock);
        // Checked after the gate, so a test can cancel a held search and see it end as Cancelled;
        // this wins over `songsFail`.
        if (token.isCancelled())
            co_return ApiResult<QList<MusicModel>>::failure(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
        if (songsFail)
            co_return ApiResult<QList<MusicModel>>::failure(ApiError::make(ApiError::Kind::BadResponse, "HTTP 500", 500));
        QList<MusicModel> songs;
        // Numbering starts at 0 whatever limit and offset were asked: with `songCount` 3 every
        // page holds Song 0 to Song 2.
        for (int i = 0; i < songCount; ++i) songs.append(song(i));
        co_return ApiResult<QList<MusicModel>>::success(songs);
    }
    // The token is ignored here, so an album search cancelled while held still succeeds.
    QCoro::Task<ApiResult<QList<AlbumItem>>> searchAlbumsPage(QString keyword, CancelToken, int, int) override {
        albumCalls.append(keyword);
        co_await albumsGate.pass(m_clock);
        QList<AlbumItem> albums;
        for (int i = 0; i < albumCount; ++i) {
            AlbumItem a;
            a.name = QStringLiteral("Album %1").arg(i);
            albums.append(a);
        }
        co_return ApiResult<QList<AlbumItem>>::success(albums);
    }
    QCoro::Task<ApiResult<QList<ArtistItem>>> searchArtistsPage(QString keyword, CancelToken, int, int) override {
        artistCalls.append(keyword);
        QList<ArtistItem> artists;
        // Artists are left default-built; only their number tells a test anything.
        for (int i = 0; i < artistCount; ++i) artists.append(ArtistItem{});
        co_return ApiResult<QList<ArtistItem>>::success(artists);
    }
    QCoro::Task<ApiResult<QList<MusicModel>>> searchSpotify(QString keyword, CancelToken) override {
        spotifyCalls.append(keyword);
        // Number 100 keeps this hit distinct from the library's songs as long as `songCount` is
        // not above 100.
        co_return ApiResult<QList<MusicModel>>::success({song(100)});
    }

private:
    Clock& m_clock;
};

}  // namespace FakeSearch
