#pragma once
#include "domain/search/search_music_source.h"
#include <QStringList>

// The search's sources as the results page orders them (Apple Music, NetEase, Kugou, QQ Music, by
// their searches' rank, whatever the registry's order), their numbers and the words of their row keys.
namespace SearchSources {
inline const SearchMusicSource Local = SearchMusicSource::Local;
inline const SearchMusicSource AppleMusic = SearchMusicSource::service("appleMusic");
inline const SearchMusicSource Netease = SearchMusicSource::service("netease");
inline const SearchMusicSource Kugou = SearchMusicSource::service("kugou");
inline const SearchMusicSource QqMusic = SearchMusicSource::service("qqMusic");
inline const SearchMusicSource Spotify = SearchMusicSource::Spotify;
inline const QStringList kKinds{"appleMusic", "netease", "kugou", "qqMusic"};

inline int number(const SearchMusicSource& source) { return SearchMusicSourceRules::number(source, kKinds); }
inline SearchMusicSource at(int number) {
    return SearchMusicSourceRules::fromNumber(number, kKinds).value_or(SearchMusicSource::Local);
}
inline QString word(const SearchMusicSource& source) {
    if (source == AppleMusic) return "apple";
    if (source == QqMusic) return "qq";
    return source.isService() ? source.sourceKind() : SearchMusicSourceRules::keyWord(source);
}
}  // namespace SearchSources
