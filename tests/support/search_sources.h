#pragma once
#include "domain/search/search_music_source.h"
#include "my_app_streaming_table.h"
#include <QList>
#include <QStringList>
#include <algorithm>
#include <utility>

// The search's sources as the results page orders them, their numbers and the words of their
// row keys. Each service's fake search header completes `Of` for it: its source, the word its rows'
// keys carry and its place among the services on the page (by its search's rank, whatever the
// registry's order); a test that numbers the services includes those headers.
namespace SearchSources {
struct Placing {
    const char* kind;
    const char* word;
    int place;
};
// `static constexpr Placing placing`, in each service's fake search header.
template <class Service>
struct Of;

inline const SearchMusicSource Local = SearchMusicSource::Local;
inline const SearchMusicSource Spotify = SearchMusicSource::Spotify;

// The services' source kinds in the page's order.
template <class Table = AppStreamingServiceTable>
QStringList kinds() {
    QList<std::pair<int, QString>> placed;
    Table::forEach([&]<class Service>() { placed.append({Of<Service>::placing.place, QString::fromLatin1(Of<Service>::placing.kind)}); });
    std::sort(placed.begin(), placed.end());
    QStringList out;
    for (const auto& [place, kind] : placed) out << kind;
    return out;
}

template <class Table = AppStreamingServiceTable>
int number(const SearchMusicSource& source) {
    return SearchMusicSourceRules::number(source, kinds<Table>());
}
template <class Table = AppStreamingServiceTable>
SearchMusicSource at(int number) {
    return SearchMusicSourceRules::fromNumber(number, kinds<Table>()).value_or(SearchMusicSource::Local);
}

// The word of the row keys of the library's and the player's own groups' hits, and of `Service`'s.
inline QString groupWord(const SearchMusicSource& source) { return SearchMusicSourceRules::keyWord(source); }
template <class Service>
QString word() {
    return QString::fromLatin1(Of<Service>::placing.word);
}
}  // namespace SearchSources
