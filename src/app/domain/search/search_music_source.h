#pragma once
#include "app_export.h"
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A source of search hits: the player's library, a registered streaming
// service whose hits the results page groups (by its source kind), or the
// player's Spotify lane, which is no registered service.
class APP_EXPORT SearchMusicSource {
public:
    enum class Kind { Library, Service, Spotify };
    static const SearchMusicSource Local;
    static const SearchMusicSource Spotify;
    // The library.
    SearchMusicSource() = default;
    static SearchMusicSource service(const QString& sourceKind) { return {Kind::Service, sourceKind}; }

    Kind kind() const { return m_kind; }
    bool isService() const { return m_kind == Kind::Service; }
    // The service's source kind; empty for the library and Spotify.
    QString sourceKind() const { return m_sourceKind; }
    bool operator==(const SearchMusicSource&) const = default;

private:
    SearchMusicSource(Kind kind, QString sourceKind) : m_kind(kind), m_sourceKind(std::move(sourceKind)) {}
    Kind m_kind = Kind::Library;
    QString m_sourceKind;
};

inline const SearchMusicSource SearchMusicSource::Local{SearchMusicSource::Kind::Library, {}};
inline const SearchMusicSource SearchMusicSource::Spotify{SearchMusicSource::Kind::Spotify, {}};

inline size_t qHash(const SearchMusicSource& source, size_t seed = 0) {
    return qHashMulti(seed, int(source.kind()), source.sourceKind());
}

struct APP_EXPORT SearchMusicSourceRules {
    // The sources in the filter sheet's order: the library, the services of `serviceKinds` (the
    // registry's order), then Spotify. A source's number is its place in this list.
    static QList<SearchMusicSource> all(const QStringList& serviceKinds);
    // -1 when the source is not among them.
    static int number(const SearchMusicSource& source, const QStringList& serviceKinds);
    static std::optional<SearchMusicSource> fromNumber(int number, const QStringList& serviceKinds);
    static bool isChineseLocale(const QString& localeName);
    // The badge of the library and of Spotify, "<colour> <glyph>", as SearchSourceIcon draws it;
    // a service's comes from its search.
    static QString iconName(const SearchMusicSource& source);
    // The word of the library's and Spotify's hits in row keys; a service's comes from its search.
    static QString keyWord(const SearchMusicSource& source);
};
