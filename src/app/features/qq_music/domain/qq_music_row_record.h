#pragma once
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <qqmlregistration.h>

// What a QQ Music row (a song, a card, a home lane's tile) carries beside the shared row:
// the texts its delegate draws and the song's id and mid its playing mark is matched by.
struct QqMusicRowRecord {
    Q_GADGET
    QML_VALUE_TYPE(qqMusicRow)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString secondary MEMBER secondary)
    Q_PROPERTY(QString cover MEMBER cover)
    Q_PROPERTY(QString qualityTag MEMBER qualityTag)
    Q_PROPERTY(bool vip MEMBER vip)
    Q_PROPERTY(bool playable MEMBER playable)
    // Playable on this page (an audiobook page also plays songs named by an id alone; a
    // home lane's audiobook opens).
    Q_PROPERTY(bool available MEMBER available)
    Q_PROPERTY(QString songId MEMBER songId)
    Q_PROPERTY(QString songMid MEMBER songMid)
    // An own playlist's folder (its delete names it); empty for anything else.
    Q_PROPERTY(QString folderId MEMBER folderId)
    // The recommend tab's cards: the for-you banner's caption, and whether the daily card opens.
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(bool enabled MEMBER enabled)
    // The tiles of the home lanes and the rank page: an audiobook and its line, a cover's play
    // count and its extra lines.
    Q_PROPERTY(bool audiobook MEMBER audiobook)
    Q_PROPERTY(QString audiobookLine MEMBER audiobookLine)
    Q_PROPERTY(QString popularity MEMBER popularity)
    Q_PROPERTY(QStringList lines MEMBER lines)

public:
    bool operator==(const QqMusicRowRecord&) const = default;

    QString key;
    QString title;
    QString secondary;
    QString cover;
    QString qualityTag;
    bool vip = false;
    bool playable = false;
    bool available = false;
    QString songId;
    QString songMid;
    QString folderId;
    QString caption;
    bool enabled = false;
    bool audiobook = false;
    QString audiobookLine;
    QString popularity;
    QStringList lines;
    // A song sheet's row: the song as the player sent it, and whether it may be named by identity alone.
    QJsonObject item;
    bool sheetByIdentity = false;
};
Q_DECLARE_METATYPE(QqMusicRowRecord)
