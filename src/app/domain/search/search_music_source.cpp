#include "domain/search/search_music_source.h"

QList<SearchMusicSource> SearchMusicSourceRules::all() {
    return {SearchMusicSource::Local, SearchMusicSource::AppleMusic, SearchMusicSource::Netease,
            SearchMusicSource::Kugou, SearchMusicSource::QqMusic,    SearchMusicSource::Spotify};
}

bool SearchMusicSourceRules::isChineseLocale(const QString& localeName) {
    // The tag's language alone: "zh", "zh_TW", "zh-Hant-HK" are all Chinese.
    const QString language = localeName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    return language.compare(QStringLiteral("zh"), Qt::CaseInsensitive) == 0;
}

QString SearchMusicSourceRules::fixedLabel(SearchMusicSource source, const QString& localeName) {
    switch (source) {
    case SearchMusicSource::AppleMusic: return QStringLiteral("Apple Music");
    case SearchMusicSource::Kugou: return QStringLiteral("RODAZ OvAv");
    case SearchMusicSource::QqMusic:
        return isChineseLocale(localeName) ? QStringLiteral("QQ音乐") : QStringLiteral("QQ Music");
    case SearchMusicSource::Spotify: return QStringLiteral("Spotify");
    case SearchMusicSource::Local:
    case SearchMusicSource::Netease: return {};
    }
    return {};
}

QString SearchMusicSourceRules::iconName(SearchMusicSource source) {
    switch (source) {
    case SearchMusicSource::Local: return QStringLiteral("#52C8FF \u266A");
    case SearchMusicSource::AppleMusic: return QStringLiteral("#FA2D48 A");
    case SearchMusicSource::Netease: return QStringLiteral("#D81E06 N");
    case SearchMusicSource::Kugou: return QStringLiteral("#1E88E5 R");
    case SearchMusicSource::QqMusic: return QStringLiteral("#31C27C Q");
    case SearchMusicSource::Spotify: return QStringLiteral("#1DB954 S");
    }
    return {};
}

QString SearchMusicSourceRules::sourceKind(SearchMusicSource source) {
    switch (source) {
    case SearchMusicSource::AppleMusic: return QStringLiteral("appleMusic");
    case SearchMusicSource::Netease: return QStringLiteral("netease");
    case SearchMusicSource::Kugou: return QStringLiteral("kugou");
    case SearchMusicSource::QqMusic: return QStringLiteral("qqMusic");
    case SearchMusicSource::Local:
    case SearchMusicSource::Spotify: return {};
    }
    return {};
}

std::optional<SearchMusicSource> SearchMusicSourceRules::fromSourceKind(const QString& sourceKind) {
    for (SearchMusicSource source : all())
        if (!sourceKind.isEmpty() && SearchMusicSourceRules::sourceKind(source) == sourceKind) return source;
    return std::nullopt;
}
