#pragma once
#include "fake_tls_platform.h"
#include "kugou_shell_stage.h"
#include "layout_service_parts.h"
#include <QJsonArray>
#include <QJsonObject>

// Kugou's part of the layout sweep: its open platform behind its pages with a
// few rows on each of its lists and in the account, the ids its detail pages
// open on, and its song sheet among the popups.
namespace LayoutRouteSweep {

class KugouLayoutPart final : public ServicePart {
public:
    // The album, playlist and category the platform has rows for.
    static inline const QString kAlbumId = QStringLiteral("ka1");
    static inline const QString kPlaylistId = QStringLiteral("kp1");
    static inline const QString kCategoryId = QStringLiteral("c1");

    explicit KugouLayoutPart(PartStage& stage) : m_stage(stage) {}
    bool prepare() override {
        if (!platform.start()) return false;
        serveCatalogue();
        m_stage.screen.app().preferenceStore().setValue(KugouMusicSettings::kApiHost, platform.host());
        auto* service = m_stage.screen.app().streamingServices().service<KugouMusicService>();
        if (!service) return false;
        service->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        return true;
    }

    static QVariantMap pageProperties(const QString& route) {
        if (route == QLatin1String("KugouAlbumDetailPage"))
            return {{QStringLiteral("albumId"), kAlbumId}, {QStringLiteral("albumTitle"), QStringLiteral("Pop Album")},
                    {QStringLiteral("artistName"), QStringLiteral("Singer")}};
        if (route == QLatin1String("KugouPlaylistDetailPage"))
            return {{QStringLiteral("playlistId"), kPlaylistId}, {QStringLiteral("playlistTitle"), QStringLiteral("Road Trip")},
                    {QStringLiteral("songCount"), 6}};
        if (route.startsWith(QLatin1String("KugouCategory")))
            return {{QStringLiteral("categoryId"), kCategoryId}, {QStringLiteral("categoryName"), QStringLiteral("Pop")}};
        if (route.startsWith(QLatin1String("KugouSinger")))
            return {{QStringLiteral("singerId"), QStringLiteral("s1")}, {QStringLiteral("singerName"), QStringLiteral("Singer")}};
        return {};
    }
    // Its detail pages ask the platform only once the player has handed over the account.
    static QStringList rowsShownBy(const QString& route) {
        if (route == QLatin1String("KugouCategoryDetailPage")) return {QStringLiteral("kugou-category-hot-0")};
        if (route == QLatin1String("KugouSingerDetailPage")) return {QStringLiteral("kugou-singer-hot-0")};
        // An album's or playlist's page fills its view with a spinner until the songs come: judged
        // before, its list has grown under the wheel by the time it is read at its end.
        if (route == QLatin1String("KugouAlbumDetailPage") || route == QLatin1String("KugouPlaylistDetailPage"))
            return {QStringLiteral("kugou-collection-row-0")};
        // The Recommend tab spins over its home until the playlists come; the free songs, not on this
        // platform, end on their failure and Retry inside the block that the volume button may cover.
        if (route == QLatin1String("KugouMusicPage"))
            return {QStringLiteral("kugou-highlights"), QStringLiteral("kugou-free-songs-retry")};
        // The free zone's songs are not on this platform: its first state ends on the failure and Retry.
        if (route == QLatin1String("KugouFreeSongsPage")) return {QStringLiteral("kugou-free-songs-page-retry")};
        // The login form's first state ends once its phone areas are answered: the platform here has none,
        // and the hint that says so adds a row to the form.
        if (route == QLatin1String("KugouLoginPage")) return {QStringLiteral("kugou-login-area-hint")};
        return {};
    }

private:
    // A few rows on each of its lists and in the account.
    void serveCatalogue() {
        using P = FakeKugouPlatform;
        const QJsonObject songs{{"songs", P::songRecords(6)}, {"total", 6}};
        const QJsonArray albums{P::albumRecord(kAlbumId, QStringLiteral("Pop Album")), P::albumRecord("ka2", "Rain Album"),
                                P::albumRecord("ka3", "أغاني الليل")};
        const QJsonArray playlists{P::playlistRecord(kPlaylistId, QStringLiteral("Road Trip")), P::playlistRecord("kp2", "Quiet Hours")};
        platform.answerData("/recommend/home", QJsonObject{{"playlists", playlists}});
        platform.answerData("/category/list", QJsonObject{{"list", QJsonArray{QJsonObject{{"id", kCategoryId}, {"name", "Pop"}},
                                                                                QJsonObject{{"id", "c2"}, {"name", "Jazz"}}}}});
        platform.answerData("/category/albums", QJsonObject{{"albums", albums}});
        platform.answerData("/category/songs", songs);
        platform.answerData("/album/songs", QJsonObject{{"album_name", "Pop Album"}, {"songs", P::songRecords(6)}});
        platform.answerData("/playlist/songs", songs);
        platform.answerData("/singer/songs", songs);
        platform.answerData("/singer/albums", QJsonObject{{"albums", albums}});
        platform.answerData("/user/info", QJsonObject{{"nickname", "Ann Lee"}});
        platform.answerData("/favorite/song", songs);
        platform.answerData("/favorite/self/list", KugouShellStage::ownPlaylists(playlists));
        platform.answerData("/favorite/other/list", QJsonObject{{"list", playlists}});
        platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}, {"total", 0}});
        platform.answerData("/favorite/album/list", QJsonObject{{"albums", albums}, {"total", albums.size()}});
        platform.answerData("/playhistory/get_recent", QJsonObject{{"records", P::songRecords(4)}});
        platform.serve("/config/entry_content");
    }

    PartStage& m_stage;
    FakePlayerKugou kugou{m_stage.player};

public:
    // A test of one of its pages adds the answers that page reads.
    FakeKugouPlatform platform;
};

inline const bool kKugouLayoutPart = ServiceParts::add({
    [](PartStage& stage) { return std::make_unique<KugouLayoutPart>(stage); },
    &KugouLayoutPart::pageProperties,
    &KugouLayoutPart::rowsShownBy,
    // A streaming service's song sheet: its cover at the reading side, the Latin title beside it.
    {{"kugou song sheet", "KugouCategoryDetailPage", "kugou-category-hot-0/kugou-category-hot-more", "kugou-song-sheet",
      PopupKind::Sheet}},
    {QStringLiteral("KugouCategoryDetailPage"), QStringLiteral("KugouSingerDetailPage"), QStringLiteral("KugouMineAccountPage"),
     // A list whose title and tab captions count what it holds.
     QStringLiteral("KugouMinePlaylistsPage")},
    // A song's first choice adds it to the player's queue.
    {{"kugou song sheet", "Return", "POST /kugou/music/list/add", nullptr, nullptr},
     {"kugou song sheet", "Space", "POST /kugou/music/list/add", nullptr, nullptr}},
    {{QStringLiteral("KugouMusicPage.category"), QStringLiteral("KugouMusicPage"), QStringLiteral("kugou-tab-category"),
      {QStringLiteral("kugou-category-0"), QStringLiteral("kugou-category-retry")}},
     {QStringLiteral("KugouMusicPage.curated"), QStringLiteral("KugouMusicPage"), QStringLiteral("kugou-tab-curated"),
      {QStringLiteral("kugou-curated-album-0"), QStringLiteral("kugou-curated-retry")}},
     {QStringLiteral("KugouMusicPage.mine"), QStringLiteral("KugouMusicPage"), QStringLiteral("kugou-tab-mine"),
      {QStringLiteral("kugou-mine-favorite-songs"), QStringLiteral("kugou-mine-sign-in"), QStringLiteral("kugou-mine-retry")}}},
});

}  // namespace LayoutRouteSweep
