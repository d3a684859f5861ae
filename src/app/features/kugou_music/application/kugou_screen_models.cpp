/*
 * Turns catalogue records into the cards, banners, categories and showcases the tabs draw, filling
 * blank texts with fallbacks on the way. The `map…` methods are independent of each other and keep
 * no state, but they share the text helpers and, for collection cards, `paint()`. That function
 * picks a generated cover's colours from the row index plus an offset for the list, so the same
 * index always gets the same colours. Home and featured albums start from `curatedAlbumCard()` and
 * add their own subtitle and description.
 */
#include "features/kugou_music/application/kugou_screen_models.h"
#include <QRegularExpression>
#include <array>

namespace {
// Colours are 0xAARRGGBB; every entry in the tables below is fully opaque. The foreground is
// chosen with its gradient, dark on the lighter ones, so change the three together.
struct CardPalette {
    quint32 start;
    quint32 end;
    quint32 foreground;
};
// `paint()` takes its modulus from this table's size, so adding or removing an entry shifts the
// colours of cards whose index plus offset reaches the end.
constexpr std::array<CardPalette, 10> kCards{{{0xFFDB6FA5, 0xFF8F3A63, 0xFFFFFFFF},
                                              {0xFF7F5C55, 0xFF2B1E1A, 0xFFF8E5DD},
                                              {0xFFE5E0D2, 0xFF8D846E, 0xFF111214},
                                              {0xFF8DD3A6, 0xFF2E7A56, 0xFF092412},
                                              {0xFF6C86EA, 0xFF2B3373, 0xFFF2F5FF},
                                              {0xFF7C654B, 0xFF201812, 0xFFF7E3C6},
                                              {0xFF23405A, 0xFF0A131B, 0xFFD4E8F3},
                                              {0xFFB7C7D9, 0xFF2E3B49, 0xFF08131E},
                                              {0xFF95C700, 0xFF6C8B07, 0xFF101410},
                                              {0xFFDFE0D9, 0xFF898A85, 0xFF151515}}};
// As many pairs as a showcase has tracks at most, so no two tracks of one showcase share colours.
constexpr std::array<std::pair<quint32, quint32>, 5> kPreviews{{{0xFF74B8E5, 0xFF1C557B},
                                                                {0xFFBAB6AE, 0xFF5D5850},
                                                                {0xFF8B4EEC, 0xFF311165},
                                                                {0xFF5A55CC, 0xFF17143E},
                                                                {0xFF7AB0F9, 0xFF214F88}}};
constexpr std::array<std::pair<quint32, quint32>, 12> kCategoryGradients{{{0xFF4A2A5B, 0xFF1E1B29},
                                                                          {0xFF5B3A12, 0xFF1F1A15},
                                                                          {0xFF123C57, 0xFF172026},
                                                                          {0xFF2E2E2E, 0xFF1A1A1A},
                                                                          {0xFF7A3E15, 0xFF251B17},
                                                                          {0xFF6D4318, 0xFF231A15},
                                                                          {0xFF444C53, 0xFF1E2227},
                                                                          {0xFF0F4A4A, 0xFF162325},
                                                                          {0xFF2B2D32, 0xFF16181B},
                                                                          {0xFF01415D, 0xFF102028},
                                                                          {0xFF542659, 0xFF1D1A27},
                                                                          {0xFF61201B, 0xFF211617}}};

// Offsets into the card palette per source, so neighbouring rows differ.
enum CardOffset { HotAlbums = 0, Featured = 1, OwnPlaylists = 2, RecommendPlaylists = 3, EditorPicks = 5, HomeCurated = 8 };

// The double modulo keeps the slot within the table even for a negative index. Index 4 with offset
// 8 gives 12 and slot 2; index -3 with offset 0 gives -3, then 7.
void paint(KugouCollectionItem& item, int index, int offset) {
    const qsizetype n = qsizetype(kCards.size());
    const CardPalette& p = kCards[std::size_t(((qsizetype(index) + offset) % n + n) % n)];
    item.startColor = p.start;
    item.endColor = p.end;
    item.foregroundColor = p.foreground;
}

// Only a truly empty text becomes `nullopt`; one made of spaces is kept.
std::optional<QString> unlessEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// What the home's and the curated tab's album cards share; subtitle and description are the caller's.
template <class Album>
KugouCollectionItem curatedAlbumCard(const Album& a, int index, int offset) {
    // A template because the two album records are separate types that merely share these field
    // names; a record lacking one of them fails to compile.
    KugouCollectionItem c;
    const QString q = KugouScreenModels::normalizeQualityLabel(a.qualityLabel);
    c.title = KugouScreenModels::ifEmpty(a.albumName, QStringLiteral("甄选专辑"));
    c.coverUrl = a.coverUrl;
    c.albumId = a.albumId;
    c.singerName = a.singerName;
    c.intro = a.intro;
    c.publishTime = a.publishTime;
    c.qualityLabel = q;
    // The badge is absent without a quality, whereas `qualityLabel` is then set to an empty
    // string.
    c.qualityBadge = unlessEmpty(q);
    // Takes the raw label, as `buildAlbumChips()` normalizes it itself. With no supported
    // qualities passed, these cards have one chip at most.
    c.chips = KugouScreenModels::buildAlbumChips(a.qualityLabel, {});
    c.artLabel = KugouScreenModels::buildArtLabel(a.albumName);
    paint(c, index, offset);
    return c;
}

QString firstSix(const QString& text) { return text.size() <= 6 ? text : text.left(6); }
}  // namespace

// Blank means empty after trimming, but a text that passes is returned with its outer spaces.
QString KugouScreenModels::ifEmpty(const QString& text, const QString& fallback) {
    return text.trimmed().isEmpty() ? fallback : text;
}

// Blank pieces bring no separator with them: a missing singer and the year 2019 give just `2019`,
// and two blanks give an empty string.
QString KugouScreenModels::joinNonEmpty(const QStringList& texts) {
    QStringList kept;
    for (const QString& t : texts)
        if (!t.trimmed().isEmpty()) kept.append(t);
    return kept.join(QStringLiteral(" · "));
}

// Types 3 and 4 are the playlist and album that `mapEditorsPick()` also tells apart, so keep the
// two in step.
QString KugouScreenModels::resourceTypeSubtitle(qint64 type) {
    switch (type) {
    case 2: return QStringLiteral("推荐单曲");
    case 3: return QStringLiteral("推荐歌单");
    case 4: return QStringLiteral("推荐专辑");
    case 5: return QStringLiteral("推荐歌手");
    default: return QStringLiteral("RODAZ OvAv 推荐");
    }
}

// Two words or more give the initials of the first two, a single word its first six characters,
// both in upper case: `Blue Train` becomes `BT`, `Nocturne` becomes `NOCTUR`. A blank text returns
// `HiFi` early and so keeps its mixed case.
QString KugouScreenModels::buildArtLabel(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[\\s\\-_/]+"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return QStringLiteral("HiFi");
    QStringList parts;
    for (const QString& p : t.split(separators))
        if (!p.trimmed().isEmpty()) parts.append(p.trimmed());
    QString label;
    // A text made only of separators, such as `---`, leaves no parts; the last branch then uses
    // the text itself, so the label is never empty.
    if (parts.size() >= 2) label = parts.at(0).left(1) + parts.at(1).left(1);
    else if (parts.size() == 1) label = firstSix(parts.first());
    else label = firstSix(t);
    return label.toUpper();
}

// The first matching test wins, so the order matters: a label with both 192 and 96 counts as the
// 192 one, and one naming both 杜比 and 全景声 becomes 杜比. Unknown labels come back trimmed but
// otherwise unchanged. Normalizing a result again gives the same result, so it does no harm to
// pass a label through twice.
QString KugouScreenModels::normalizeQualityLabel(const QString& label) {
    const QString t = label.trimmed();
    const QString l = t.toLower();
    if (t.isEmpty()) return {};
    if (l == u"tape_192khz" || l.contains(u"192")) return QStringLiteral("超母带");
    // A bare 96 isn't enough; `24bit/96khz` without 母带 falls through and is returned as it is.
    if (l == u"tape_96khz" || l == u"母带" || (l.contains(u"96") && t.contains(u"母带"))) return QStringLiteral("母带");
    if (l == u"super" || l == u"dsd") return QStringLiteral("DSD");
    if (l == u"hires2" || l == u"hires" || l == u"hi-res") return QStringLiteral("Hi-Res");
    if (l == u"flac" || t == u"无损" || l.contains(u"lossless")) return QStringLiteral("无损");
    if (l == u"dolby" || t.contains(u"杜比")) return QStringLiteral("杜比");
    if (l == u"viper_atmos" || t.contains(u"全景声") || l.contains(u"atmos")) return QStringLiteral("全景声");
    return t;
}

// The album's own quality comes first, then the supported ones in their order. Duplicates are
// dropped after normalizing, so `flac` with `lossless`, `hires` and `dsd` gives 无损 and Hi-Res, and
// the limit of two leaves DSD out.
QStringList KugouScreenModels::buildAlbumChips(const QString& qualityLabel, const QStringList& supportQualities) {
    QStringList candidates{normalizeQualityLabel(qualityLabel)};
    for (const QString& q : supportQualities) candidates.append(normalizeQualityLabel(q));
    QStringList out;
    for (const QString& c : candidates) {
        if (c.isEmpty() || out.contains(c)) continue;
        out.append(c);
        if (out.size() == 2) break;
    }
    return out;
}

// Filled by position: the values must follow the field order of `KugouBannerItem`, and swapping
// two neighbouring strings there would still compile.
KugouBannerItem KugouScreenModels::mapBanner(const KugouHomeBannerDto& b) {
    return {ifEmpty(b.title, QStringLiteral("推荐内容")),
            b.intro.isEmpty() ? resourceTypeSubtitle(b.resourceType) : b.intro,
            b.imageUrl,
            b.resourceId,
            b.resourceType,
            b.jumpType,
            b.jumpUrl};
}

KugouCollectionItem KugouScreenModels::mapHotAlbum(const KugouHomeAlbumDto& a, int index) {
    KugouCollectionItem c;
    c.title = ifEmpty(a.albumName, QStringLiteral("未知专辑"));
    c.subtitle = ifEmpty(a.singerName, QStringLiteral("未知歌手"));
    c.coverUrl = a.coverUrl;
    c.albumId = a.albumId;
    c.singerName = a.singerName;
    c.qualityLabel = normalizeQualityLabel(a.qualityLabel);
    c.intro = a.intro;
    c.description = a.intro;
    c.publishTime = a.publishTime;
    // Built from the raw name, so a nameless album shows `HiFi` on its cover rather than letters
    // of the fallback title.
    c.artLabel = buildArtLabel(a.albumName);
    c.chips = buildAlbumChips(a.qualityLabel, a.supportQualities);
    paint(c, index, HotAlbums);
    return c;
}

KugouCollectionItem KugouScreenModels::mapEditorsPick(const KugouHomeEditorPickDto& p, int index) {
    KugouCollectionItem c;
    c.title = ifEmpty(p.title, QStringLiteral("编辑精选"));
    c.subtitle = p.intro.isEmpty() ? resourceTypeSubtitle(p.resourceType) : p.intro;
    c.description = c.subtitle;
    c.coverUrl = p.imageUrl;
    c.resourceId = p.resourceId;
    c.resourceType = p.resourceType;
    // The generic id is copied into the typed field only for albums and playlists. Other types
    // carry just `resourceId` and `resourceType`, so whoever opens the card has to look at those.
    if (p.resourceType == 4) c.albumId = p.resourceId;
    if (p.resourceType == 3) c.playlistId = p.resourceId;
    c.artLabel = buildArtLabel(p.title);
    paint(c, index, EditorPicks);
    return c;
}

KugouCollectionItem KugouScreenModels::mapPerfectionAlbum(const KugouHomePerfectionAlbumDto& a, int index) {
    KugouCollectionItem c = curatedAlbumCard(a, index, HomeCurated);
    const QString byline = joinNonEmpty({a.singerName, a.publishYear});
    c.subtitle = ifEmpty(byline, QStringLiteral("甄选专辑"));
    // Uses the byline itself, not the subtitle, so the description stays empty when intro, singer
    // and year are all missing.
    c.description = a.intro.isEmpty() ? byline : a.intro;
    return c;
}

KugouCollectionItem KugouScreenModels::mapPlaylist(const KugouHomePlaylistDto& p, int index) {
    KugouCollectionItem c;
    c.title = ifEmpty(p.name, QStringLiteral("推荐歌单"));
    c.subtitle = ifEmpty(p.intro, QStringLiteral("推荐歌单"));
    c.description = c.subtitle;
    c.coverUrl = p.imageUrl;
    c.playlistId = p.playlistId;
    // Built from the title after its fallback, so a nameless playlist gets 推荐歌单 on its cover, not
    // `HiFi`.
    c.artLabel = buildArtLabel(c.title);
    paint(c, index, RecommendPlaylists);
    return c;
}

KugouPlaylistShowcase KugouScreenModels::mapPlaylistShowcase(const KugouHomePlaylistDto& p,
                                                             const QList<KugouPlaylistSongDto>& songs) {
    KugouPlaylistShowcase s;
    for (const KugouPlaylistSongDto& song : songs) {
        if (song.songName.trimmed().isEmpty()) continue;
        // Counts kept tracks, so a skipped song leaves no gap in the colours. Of seven songs with
        // the second nameless, songs 1, 3, 4, 5 and 6 are shown with pairs 0 to 4.
        const qsizetype j = s.tracks.size();
        const auto& colours = kPreviews[std::size_t(j % qsizetype(kPreviews.size()))];
        s.tracks.append({song.songName,
                         !song.singerName.isEmpty() ? song.singerName : ifEmpty(song.albumName, QStringLiteral("未知歌手")),
                         song.coverUrl, buildArtLabel(song.songName), colours.first, colours.second});
        if (s.tracks.size() == 5) break;
    }
    s.title = ifEmpty(p.name, QStringLiteral("推荐歌单"));
    s.subtitle = ifEmpty(p.intro, QStringLiteral("沉浸式推荐歌单"));
    s.playlistId = p.playlistId;
    s.coverUrl = p.imageUrl;
    return s;
}

KugouCategoryItem KugouScreenModels::mapCategory(const KugouCategoryDto& category, int index) {
    // Wraps past the end, so index 13 takes pair 1. Unlike `paint()` it doesn't fold negative
    // values, so the index must be 0 or more.
    const auto& g = kCategoryGradients[std::size_t(index % int(kCategoryGradients.size()))];
    return {category.categoryId, ifEmpty(category.name, QStringLiteral("未命名分类")), category.imageUrl, g.first, g.second};
}

KugouCollectionItem KugouScreenModels::mapFeaturedAlbum(const KugouFeaturedAlbumDto& a, int index) {
    KugouCollectionItem c = curatedAlbumCard(a, index, Featured);
    const QString byline = joinNonEmpty({a.singerName, a.publishYear});
    // The style tag stands in only when both singer and year are missing, and the fixed text only
    // when the tag is blank too.
    c.subtitle = !byline.isEmpty() ? byline : ifEmpty(a.styleTag, QStringLiteral("甄选专辑"));
    QString description;
    // The first text that isn't empty wins: intro, then chart name, then style tag; failing all
    // three, the subtitle is repeated.
    for (const QString& candidate : {a.intro, a.rankName, a.styleTag})
        if (!candidate.isEmpty()) {
            description = candidate;
            break;
        }
    c.description = description.isEmpty() ? c.subtitle : description;
    return c;
}

// Sets no subtitle. The first own playlist takes colour slot 2, and a collected one passed with
// index 5 takes slot 7, so the two lists start on different colours.
KugouCollectionItem KugouScreenModels::mapMinePlaylist(const KugouMinePlaylistDto& p, int index) {
    KugouCollectionItem c;
    c.title = ifEmpty(p.name, QStringLiteral("我的歌单"));
    c.coverUrl = p.coverUrl;
    c.playlistId = p.playlistId;
    c.playlistExtraId = p.playlistExtraId;
    c.description = p.intro;
    // A negative count is shown as 0.
    c.songCount = std::max<qint64>(0, p.songCount);
    c.artLabel = buildArtLabel(c.title);
    paint(c, index, OwnPlaylists);
    return c;
}
