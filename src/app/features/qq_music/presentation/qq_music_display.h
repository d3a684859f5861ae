#pragma once
#include "app_export.h"
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

// The QQ Music display rules as QML asks them (stateless).
class APP_EXPORT QqMusicDisplay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit QqMusicDisplay(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString badgeName(const QString& qualityKey);
    Q_INVOKABLE static QString badgeText(const QString& badgeName);
    Q_INVOKABLE static QString badgeForeground(const QString& badgeName);
    Q_INVOKABLE static QString badgeBackground(const QString& badgeName);
    Q_INVOKABLE static QString qualityTitleKey(const QString& qualityKey);
    Q_INVOKABLE static QString qualityFallbackTitle(const QString& qualityKey);
    Q_INVOKABLE static QString qualitySubtitleKey(const QString& qualityKey);
    Q_INVOKABLE static QString qualityMembership(const QString& qualityKey);
    // {kind, label, caption}; empty kind: no membership row.
    Q_INVOKABLE static QVariantMap membership(const QString& tier, int level, const QString& endTime,
                                              const QString& localeName);
    // Four bar heights, each a share of the full bar.
    Q_INVOKABLE static QVariantList equalizerBars(bool playing, double elapsedMs);
    // The section's design scale for a page `width` wide.
    Q_INVOKABLE static double designScale(double width);
    // An album card's width in a grid `room` wide with `gap` between cards: two side by side
    // at a phone's width, more as the window widens, each within its design's sizes.
    Q_INVOKABLE static double albumCardWidth(double room, double gap, double sc);
    // An introduction's tags: trimmed, blank ones and repeats left out.
    Q_INVOKABLE static QStringList visibleTags(const QStringList& tags);
    // "1.2万", "12K": a count in the locale's short form.
    Q_INVOKABLE static QString compactCount(double count, const QString& localeName);
    // A cover address as the covers load it; none for a blank or non-network one.
    Q_INVOKABLE static QString coverSource(const QString& url);
    // A row tag's text, trimmed; empty: no tag.
    Q_INVOKABLE static QString songTag(const QString& text) { return text.trimmed(); }
};
