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
    // What a cover's Image shows for a picture the platform names: a web picture through the app's
    // one picture loader (its address rule, size cap, cache and time limit: a picture that never
    // comes ends as a failure, and the cover drawn from the name shows), anything else as it is.
    Q_INVOKABLE static QString pictureSource(const QString& image);
    // The quality badge drawn for a card's quality icon, empty when the icon is not one.
    Q_INVOKABLE static QString qualityBadgeOfIcon(const QString& source);
    // A favourites hub card's cover: the picture it may show ("//" given https, the size
    // templates filled in, else empty) and the generated cover's colours, fixed by the name.
    Q_INVOKABLE static QVariantMap hubCardCover(const QString& title, const QString& address);
    static QString hubCardImage(const QString& address);

    // Wide windows: the feature cards stand side by side, the hot song columns share the
    // width, and the hero keeps to a part of the page's height.
    static constexpr double kFeatureMinWidth = 300, kFeatureMaxWidth = 420, kFeatureGap = 12;
    static constexpr double kSongColumnMin = 300, kSongColumnMax = 460, kSongColumnGap = 16;
    static constexpr double kHeroHeight = 428;
    Q_INVOKABLE static int featureColumns(double width);
    Q_INVOKABLE static double featureWidth(double width);
    // A hot song column's width in a list `width` wide (16 in from the left) holding
    // `groups` columns: all side by side when they fit, else the next one peeking in.
    Q_INVOKABLE static double songColumnWidth(double width, int groups);
    // Hot songs stand three to a column, in order: the columns `songs` rows fill, and a row's column.
    Q_INVOKABLE static int songColumnCount(int songs) { return songs > 0 ? (songs + 2) / 3 : 0; }
    Q_INVOKABLE static int songColumnOf(int row) { return row >= 0 ? row / 3 : -1; }
    // The hero's height: the design's 428 on a phone, at most a third of a desktop window's height.
    Q_INVOKABLE static double heroHeight(double width, double height);
    // The pixel size at which a text `textWidth` wide at `pixelSize` fits `room`, never under
    // `minimum` (past that it elides).
    Q_INVOKABLE static int fittedPixelSize(int pixelSize, int minimum, double textWidth, double room);
};
