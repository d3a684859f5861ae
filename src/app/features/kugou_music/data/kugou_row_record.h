#pragma once
#include "app_export.h"
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <qqmlregistration.h>

// What a Kugou list row knows beyond the fields every list draws: its song's
// singer and album, the platform's own quality word and the ids a play, a
// sheet or a removal send; an account list's count and a singer's initials.
// Rows carry it in their `record`; the song sheet reads it from there.
struct APP_EXPORT KugouRowRecord {
    Q_GADGET
    QML_VALUE_TYPE(kugouRowRecord)
    Q_PROPERTY(QString singer MEMBER singer)
    Q_PROPERTY(QString album MEMBER album)
    Q_PROPERTY(QString number MEMBER number)
    Q_PROPERTY(qint64 count MEMBER count)
    Q_PROPERTY(QString avatarText MEMBER avatarText)
    Q_PROPERTY(QString avatarColor MEMBER avatarColor)
    Q_PROPERTY(QString artLabel MEMBER artLabel)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString moreKind MEMBER moreKind)
    Q_PROPERTY(QStringList subtitleParts MEMBER subtitleParts)
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(QString qualityIcon MEMBER qualityIcon)
    Q_PROPERTY(QString coverColor MEMBER coverColor)

public:
    bool operator==(const KugouRowRecord&) const = default;
    // The record a row carries; empty for a row without one.
    static KugouRowRecord of(const QVariant& record) { return record.value<KugouRowRecord>(); }
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    QString singer;
    QString singerId;
    QString album;
    QString albumId;
    // The platform's quality word, as a play hands it to the player.
    QString rawQuality;
    qint64 duration = 0;
    // The song's place in its playlist, or a favourite's id in its container.
    QString extraId;
    // The number the row shows before its title ("01").
    QString number;
    // Songs of a playlist or an album.
    qint64 count = 0;
    QString publishTime;
    QString intro;
    // A followed singer without a picture: the name's letters on the singer's own colour.
    QString avatarText;
    QString avatarColor;
    // What a cover without a picture shows: a hot song's album, else its title.
    QString artLabel;
    // The sheet's singer and album entries: whether they open anything (default: the singer
    // always, the album with an album id); the Remove entry's label where the list offers it.
    std::optional<bool> offersArtist;
    std::optional<bool> offersAlbum;
    QString removeLabel;
    // A search hit: "song", "album", "playlist", "singer", or "more" (the composite's entry
    // that opens the tab of `moreKind`); its name as the platform gave it (the title shows "-"
    // for none), a playlist's author, the subtitle's parts (each translated on its own), the
    // cover as a picture source, the quality's icon and the colour a cover without a picture starts from.
    QString kind;
    QString moreKind;
    QString name;
    QString author;
    QStringList subtitleParts;
    QString image;
    QString qualityIcon;
    QString coverColor;
};
Q_DECLARE_METATYPE(KugouRowRecord)
