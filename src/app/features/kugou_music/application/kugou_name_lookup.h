#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class KugouMusicHomeService;

// A song's album or singer known only by its name: a search of five hits and
// the one meant. Failures count as no hit.
class APP_EXPORT KugouNameLookup {
public:
    static constexpr int kPageSize = 5;
    struct Album {
        QString id, name, cover, singer, quality, publishTime, intro;
    };
    struct Singer {
        QString id, name, image;
    };
    static QCoro::Task<std::optional<Album>> findAlbum(KugouMusicHomeService* home, QString name, QString singer);
    static QCoro::Task<std::optional<Singer>> findSinger(KugouMusicHomeService* home, QString name);
    // The singer page's properties of a singer known by its id, or by its name alone (then
    // looked up); none when no id is found.
    static QCoro::Task<std::optional<QVariantMap>> singerPageOf(KugouMusicHomeService* home, QString id, QString name,
                                                                QString image);

    // Of hits with an id: the one whose name (white space removed, case ignored) is the same,
    // preferring the same singer too; else the first with an id; -1 for none.
    static int pick(const QList<QJsonObject>& hits, const QString& nameKey, const QString& idKey, const QString& name,
                    const QString& singerKey = {}, const QString& singer = {});
};
