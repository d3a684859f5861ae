#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <optional>

// The sources of search hits, in the order the filter sheet shows them.
enum class SearchMusicSource { Local, AppleMusic, Netease, Kugou, QqMusic, Spotify };

struct APP_EXPORT SearchMusicSourceRules {
    static QList<SearchMusicSource> all();
    // The fixed display names (the catalogue names Local and NetEase).
    // QQ Music reads "QQ音乐" in any Chinese locale ("zh", any script or region).
    static QString fixedLabel(SearchMusicSource source, const QString& localeName);
    static bool isChineseLocale(const QString& localeName);
    // The source kind of the registered streaming service whose lane feeds the
    // source's groups; empty for the library and Spotify.
    static QString sourceKind(SearchMusicSource source);
    static std::optional<SearchMusicSource> fromSourceKind(const QString& sourceKind);
    // The source's badge, "<colour> <glyph>", as SearchSourceIcon draws it.
    static QString iconName(SearchMusicSource source);
};
