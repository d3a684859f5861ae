#pragma once
#include "app_export.h"
#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

// The small rules the Kugou screens' QML asks for: the playing bars, the
// playlist name field, the singer avatar's colour and text, quality labels.
class APP_EXPORT KugouScreenRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int playlistNameMaxLength READ playlistNameMaxLength CONSTANT)
    Q_PROPERTY(int eqPeriodMs READ eqPeriodMs CONSTANT)

public:
    using QObject::QObject;
    static constexpr int kEqPeriodMs = 640;
    int playlistNameMaxLength() const;
    int eqPeriodMs() const { return kEqPeriodMs; }

    // The three bars' heights, in twelfths of the square, of frame 0..3.
    Q_INVOKABLE static QVariantList eqBarHeights(int frame);
    // The frame shown at `elapsedMs` into the endless animation.
    Q_INVOKABLE static int eqFrameAt(qint64 elapsedMs);
    // The trimmed name, or empty when blank (the dialog then stays open).
    Q_INVOKABLE static QString acceptedPlaylistName(const QString& text);

    // A fixed 32-bit FNV-1a over the key's UTF-8: the same colour in every run.
    static quint32 fnv1a(const QString& key);
    Q_INVOKABLE static QColor avatarColor(const QString& key);
    // The singer avatar's letters: "歌手" for none or "-", else the last two characters.
    Q_INVOKABLE static QString avatarText(const QString& text);
    Q_INVOKABLE static QString normalizeQualityLabel(const QString& label);
    Q_INVOKABLE static bool isWebImage(const QString& url);
    // A favourites hub card's cover: the picture it may show ("//" given https, the size
    // templates filled in, else empty) and the generated cover's colours, fixed by the name.
    Q_INVOKABLE static QVariantMap hubCardCover(const QString& title, const QString& address);
    static QString hubCardImage(const QString& address);
};
