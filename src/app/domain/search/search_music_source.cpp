/*
 * Numbers the search sources by their place in a list rebuilt from the service kinds on each call,
 * and holds the fixed icons and key words of the library and Spotify. `number` and `fromNumber`
 * agree only for the same kinds in the same order, because an added service shifts whatever
 * follows it, Spotify included.
 */
#include "domain/search/search_music_source.h"

QList<SearchMusicSource> SearchMusicSourceRules::all(const QStringList& serviceKinds) {
    QList<SearchMusicSource> sources{SearchMusicSource::Local};
    for (const QString& kind : serviceKinds) sources.append(SearchMusicSource::service(kind));
    sources.append(SearchMusicSource::Spotify);
    return sources;
}

// With kinds "a" and "b", the library is 0, "a" is 1, "b" is 2 and Spotify is 3.
int SearchMusicSourceRules::number(const SearchMusicSource& source, const QStringList& serviceKinds) {
    return int(all(serviceKinds).indexOf(source));
}

std::optional<SearchMusicSource> SearchMusicSourceRules::fromNumber(int number, const QStringList& serviceKinds) {
    const QList<SearchMusicSource> sources = all(serviceKinds);
    // With one service kind the valid numbers are 0 to 2, so 3 gives no source.
    if (number < 0 || number >= sources.size()) return std::nullopt;
    return sources.at(number);
}

bool SearchMusicSourceRules::isChineseLocale(const QString& localeName) {
    // The tag's language alone: "zh", "zh_TW", "zh-Hant-HK" are all Chinese.
    const QString language = localeName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    return language.compare(QStringLiteral("zh"), Qt::CaseInsensitive) == 0;
}

QString SearchMusicSourceRules::iconName(const SearchMusicSource& source) {
    switch (source.kind()) {
    case SearchMusicSource::Kind::Library: return QStringLiteral("#52C8FF \u266A");
    case SearchMusicSource::Kind::Spotify: return QStringLiteral("#1DB954 S");
    case SearchMusicSource::Kind::Service: return {};
    }
    // The switch has no default, which lets compilers warn when a new kind is not handled.
    return {};
}

QString SearchMusicSourceRules::keyWord(const SearchMusicSource& source) {
    switch (source.kind()) {
    case SearchMusicSource::Kind::Library: return QStringLiteral("local");
    case SearchMusicSource::Kind::Spotify: return QStringLiteral("spotify");
    case SearchMusicSource::Kind::Service: return source.sourceKind();
    }
    return {};
}
