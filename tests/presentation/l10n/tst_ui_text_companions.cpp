/*
 * Checks the texts the interface derives from data: artist and album names, network diagnostic
 * steps, favorites messages, and section, list and source titles. Each test slot reads one row of
 * its _data slot, builds a context for the row's locale with companionContext() and compares the
 * localized text exactly. Titles that belong to streaming services are looked up through the app's
 * own service registry, by appTab() and appSectionKey(), so these rows also depend on how the
 * services are registered.
 */
#include "app_localizations.h"
#include "app_streaming_services.h"
#include "presentation/l10n/favorite_ui_localizations.h"
#include "presentation/l10n/music_metadata_localization.h"
#include "presentation/l10n/network_diagnostic_localizer.h"
#include "presentation/l10n/ui_text_context.h"
#include <QTest>

namespace {
// The locale "-" gives a context with no locale at all, which the rows use to test the fallback;
// other names go through QLocale.
UiTextContext companionContext(const QString& locale) {
    return locale == u"-" ? UiTextContext(S(), std::nullopt) : UiTextContext::forLocale(QLocale(locale));
}
// Stands for an absent name in the table, since a QString column cannot hold std::nullopt.
// musicMetadata() turns it back by comparing the text, not the pointer.
const char* const kNone = "<none>";

// The tab of the app's service of `kind`, as its folder describes it.
StreamingFavoriteTab appTab(const QString& kind) {
    AppStreamingServicesWithEntry<KugouMusicService, StreamingProfileEntry> app;
    // An unregistered kind gives a default tab instead of failing here, so a misspelt kind shows
    // up later as a wrong title.
    return app.registry.favoriteTab(kind).value_or(StreamingFavoriteTab{});
}

// The catalogue key the app's services give a section; empty for the library's and unknown ids.
QString appSectionKey(const QString& id) {
    // The first service that knows the id wins, so the order of the kinds matters only if two
    // services share a section id.
    for (const QString& kind : {u"netease"_qs, u"appleMusic"_qs, u"kugou"_qs, u"qqMusic"_qs})
        if (const std::optional<FavoriteSectionDefinition> d = appTab(kind).section(id)) return d->titleKey;
    return {};
}
}  // namespace

class TestUiTextCompanions : public QObject {
    Q_OBJECT
private slots:
    void musicMetadata_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("album");
        QTest::addColumn<QString>("name");  // kNone: absent
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent artist") << "en" << false << kNone << u"Unknown Artist"_qs;
        // U+3000 is the ideographic space: a name of nothing but such blanks counts as absent.
        QTest::newRow("blank artist") << "en" << false << u" \u3000"_qs << u"Unknown Artist"_qs;
        QTest::newRow("English marker, any case") << "en" << false << u" UNKNOWN ARTIST "_qs << u"Unknown Artist"_qs;
        // A marker is replaced even when it is already in the shown language: 未知艺术家 becomes the
        // app's own wording, 未知艺人.
        QTest::newRow("Chinese marker in zh") << "zh_CN" << false << u"未知艺术家"_qs << u"未知艺人"_qs;
        QTest::newRow("Traditional marker") << "en" << false << u"未知藝人 "_qs << u"Unknown Artist"_qs;
        // The whole name must be a marker. Here 未知歌手 is only its beginning, so the name stays as
        // it is.
        QTest::newRow("marker with more words") << "en" << false << u"未知歌手 乐队"_qs << u"未知歌手 乐队"_qs;
        QTest::newRow("bare unknown") << "en" << false << u"Unknown"_qs << u"Unknown"_qs;
        // Blanks are ignored when looking for a marker, but a real name keeps them: " Music "
        // comes back with both.
        QTest::newRow("name kept exactly") << "en" << false << u" Music "_qs << u" Music "_qs;
        QTest::newRow("absent album") << "en" << true << kNone << u"Unknown Album"_qs;
        QTest::newRow("album marker") << "en" << true << u"未知專輯"_qs << u"Unknown Album"_qs;
        // Artist and album markers are kept apart: 未知艺人 is replaced as an artist but left alone as
        // an album.
        QTest::newRow("artist marker is no album marker") << "en" << true << u"未知艺人"_qs << u"未知艺人"_qs;
    }
    void musicMetadata() {
        QFETCH(QString, locale);
        QFETCH(bool, album);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const auto value = name == QLatin1String(kNone) ? std::nullopt : std::optional<QString>(name);
        const UiTextContext c = companionContext(locale);
        QCOMPARE(album ? localizeMusicAlbum(c, value) : localizeMusicArtist(c, value), shown);
    }

    void diagnosticSteps_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("shown");
        QTest::newRow("wifi") << "step1_wifi_check" << u"Connect to the local network using Wi-Fi or Ethernet."_qs;
        QTest::newRow("invalid ip") << "step1_ip_invalid" << u"Unable to obtain a valid IP address. Check the network or restart the router."_qs;
        QTest::newRow("discovery") << "step2_init_failed" << u"Device Discovery Error"_qs;
        QTest::newRow("timeout") << "step3_all_timeout" << u"The device timed out. Check its power, IP address and router firewall settings."_qs;
        QTest::newRow("port complete") << "step4_complete" << u"Network Connected"_qs;
        QTest::newRow("refused") << "step4_tcp_refused" << u"Unable to connect to the device service. Check that it is running and the port is correct."_qs;
        // Step names match by exact text: this row and the next, with its trailing blank, get the
        // same general message as the empty step.
        QTest::newRow("capitals") << "STEP1_ERROR" << u"Network Issue Detected"_qs;
        QTest::newRow("trailing space") << "step1_error " << u"Network Issue Detected"_qs;
        QTest::newRow("none") << "" << u"Network Issue Detected"_qs;
    }
    void diagnosticSteps() {
        QFETCH(QString, step);
        QFETCH(QString, shown);
        QCOMPARE(localizeNetworkDiagnosticResult(companionContext(u"en"_qs), step), shown);
    }

    // The first rows fix which keyword wins when a message holds several, so reordering the checks
    // changes what the user reads.
    void favoriteMessages_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // Holds both 登录 and 播放. Sign-in is the more pressing cause, so its text wins over the
        // playback failure.
        QTest::newRow("login before playback") << "en" << u"需要登录才能播放"_qs << u"Sign in to sync your favorites"_qs;
        // 未安装 must be tested before 连接: the other way round, this message would ask the user to
        // connect a device.
        QTest::newRow("not installed before connection") << "en" << u"酷狗未安装，连接后再来"_qs
                                                         << u"This source is currently unavailable"_qs;
        QTest::newRow("connection before playback") << "en" << u"连接后播放"_qs << u"Device not connected, please connect first"_qs;
        QTest::newRow("songs") << "en" << u"歌曲列表为空"_qs << u"Play failed, please retry"_qs;
        QTest::newRow("only 获取") << "en" << u"正在获取"_qs << u"Load failed. Tap to retry"_qs;
        QTest::newRow("no keyword") << "en" << u"请稍候"_qs << u"Operation failed, please retry"_qs;
        // Chinese is recognized by its characters, not by the locale, so a Japanese interface
        // replaces the message too.
        QTest::newRow("kanji count as Chinese") << "ja" << u"请稍候"_qs << u"操作に失敗しました。再試行してください"_qs;
        // The text comes out as "Retry", with no Chinese left in it, so it is shown instead of the
        // general failure message.
        QTest::newRow("gate result without Chinese") << "en" << u"重试"_qs << u"Retry"_qs;
        QTest::newRow("zh shows the gate's result") << "zh_TW" << u"请稍候"_qs << u"請稍候"_qs;
        QTest::newRow("no locale is not Chinese") << "-" << u"请稍候"_qs << u"Operation failed, please retry"_qs;
        // An empty message stays empty and does not become the general failure text.
        QTest::newRow("empty") << "en" << QString() << QString();
    }
    void favoriteMessages() {
        QFETCH(QString, locale);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(favoriteUiMessage(companionContext(locale), message), shown);
    }

    // The section title follows the section's id, while the list title can also come from the
    // resource type and role. The enums travel as int columns and are cast back in
    // favoriteTitles().
    void favoriteTitles_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("sectionTitle");
        QTest::addColumn<QString>("listTitle");
        using T = FavoriteResourceType;
        using R = FavoriteMembershipRole;
        QTest::newRow("recent") << "recent_songs" << int(T::song) << int(R::recent) << u"Recently Played"_qs << u"Recently Played"_qs;
        QTest::newRow("recently added") << "apple_recently_added" << int(T::album) << int(R::recentlyAdded)
                                        << u"Recently Added"_qs << u"Recently Added"_qs;
        // The two titles differ here: the section is "My Playlists", but a list of owned playlists
        // is "Created Playlists".
        QTest::newRow("owned playlists") << "local_playlists" << int(T::playlist) << int(R::owned) << u"My Playlists"_qs
                                         << u"Created Playlists"_qs;
        QTest::newRow("saved playlists") << "netease_collected_playlists" << int(T::playlist) << int(R::saved)
                                         << u"Favorite Playlists"_qs << u"Favorite Playlists"_qs;
        QTest::newRow("shared message") << "qq_artists" << int(T::artist) << int(R::saved) << u"Followed Artists"_qs
                                        << u"Followed Artists"_qs;
        QTest::newRow("songs") << "local_songs" << int(T::song) << int(R::saved) << u"Favorite Songs"_qs << u"Favorite Songs"_qs;
        QTest::newRow("albums") << "netease_albums" << int(T::album) << int(R::saved) << u"Favorite Albums"_qs << u"Favorite Albums"_qs;
        // Ids are case-sensitive: with a capital L the section falls back to the definition's own
        // title, 默认, while song and saved still give the list title "Favorite Songs".
        QTest::newRow("unknown id") << "Local_songs" << int(T::song) << int(R::saved) << u"默认"_qs << u"Favorite Songs"_qs;
        // The recent role alone names no list: with the same type and role, "recent_songs" gives
        // "Recently Played", but this unknown id leaves 默认 for both titles.
        QTest::newRow("id with blank") << " local_songs" << int(T::song) << int(R::recent) << u"默认"_qs << u"默认"_qs;
    }
    void favoriteTitles() {
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(int, role);
        QFETCH(QString, sectionTitle);
        QFETCH(QString, listTitle);
        // 默认 is the fallback title, so seeing it in a result means no localized title was found.
        // The source is local in each row, even for a service's id, so the expected titles cannot
        // depend on it.
        const FavoriteSectionDefinition d{id, u"默认"_qs, FavoriteSource::local, FavoriteResourceType(type),
                                          FavoriteMembershipRole(role), appSectionKey(id)};
        const UiTextContext en = companionContext(u"en"_qs);
        QCOMPARE(favoriteSectionTitle(en, d), sectionTitle);
        QCOMPARE(favoriteListTitle(en, d), listTitle);
    }

    void favoriteSources_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("title");
        QTest::newRow("local") << "en" << u"local"_qs << u"Local"_qs;
        QTest::newRow("netease zh") << "zh_CN" << u"netease"_qs << u"网易云音乐"_qs;
        QTest::newRow("apple in zh") << "zh_CN" << u"appleMusic"_qs << u"Apple Music"_qs;
        QTest::newRow("kugou") << "zh_HK" << u"kugou"_qs << u"RODAZ OvAv"_qs;
        // The title is not converted for Taiwan: zh_TW still shows the simplified 音乐.
        QTest::newRow("qq in zh_TW") << "zh_TW" << u"qqMusic"_qs << u"QQ音乐"_qs;
        QTest::newRow("qq in en") << "en" << u"qqMusic"_qs << u"QQ Music"_qs;
        // Without a locale the English title is used, as for a locale that is not Chinese.
        QTest::newRow("qq without locale") << "-" << u"qqMusic"_qs << u"QQ Music"_qs;
    }
    void favoriteSources() {
        QFETCH(QString, locale);
        QFETCH(QString, source);
        QFETCH(QString, title);
        const UiTextContext context = companionContext(locale);
        const FavoriteSource s(source);
        // A streaming source takes its title from its registered tab, the local one from
        // favoriteSourceTitle(). The source's text doubles as the kind that appTab() looks up, so
        // the two must be spelt alike.
        QCOMPARE(s.isStreaming() ? favoriteTabTitle(context, appTab(source)) : favoriteSourceTitle(context, s), title);
    }
};

// Starts only a QCoreApplication, so nothing tested here may need a window or fonts.
QTEST_GUILESS_MAIN(TestUiTextCompanions)
#include "tst_ui_text_companions.moc"
