#pragma once
#include "app_export.h"
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

struct MusicModel;

// What the one song details sheet shows of a song, from every page that opens
// it: the header's format badge and the rows, each only when the song knows it.
class APP_EXPORT SongDetailRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Values up to this length stay on one line; longer ones wrap to three.
    static constexpr int kOneLineChars = 50;

    using QObject::QObject;

    // The sheet's record of a song: title, artist, album, path and cover (the song's own cover
    // reference, as its row shows it), and
    // of format, duration, size, bit rate, sample rate and bit depth what it has.
    static QVariantMap details(const MusicModel& song);
    // The same from a song as the lists hold it (the record's JSON); empty when it does not read.
    Q_INVOKABLE static QVariantMap detailsOf(const QVariantMap& record);
    // The rows top to bottom, each {key, label, value}, in the locale's words.
    Q_INVOKABLE static QVariantList rows(const QVariantMap& details, const QString& localeName);
    // The header's badge: the format in lower case, empty without one.
    Q_INVOKABLE static QString badge(const QVariantMap& details);
    // Counted as read: a value's direction marks take no room.
    Q_INVOKABLE static bool wraps(const QString& value) {
        return value.size() - value.count(QChar(0x2066)) - value.count(QChar(0x2069)) > kOneLineChars;
    }
};
