#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <optional>
#include <qqmlregistration.h>

class PinyinConverter;

// The index letters of the album and artist lists: "A" to "Z" and "#", with
// Chinese names filed under the initial of their pinyin.
class APP_EXPORT AlphabetIndex : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList letters READ letters CONSTANT)

public:
    using QObject::QObject;
    static const QStringList& letters();
    // Always one of the 27 letters.
    static QString firstLetter(const QString& name, const PinyinConverter& converter);
    Q_INVOKABLE static QString getFirstLetter(const QString& name);
    // The device's own "firstLetter" when it is one of the 27, else the name's.
    Q_INVOKABLE static QString indexLetter(const QString& deviceLetter, const QString& name);
    // The slot under a vertical offset of a bar `height` high, or -1 when the bar has no height.
    Q_INVOKABLE static int letterIndexAt(double y, double height);
    // How many slots apart the letters a bar `height` high shows stand, so that no two stand
    // closer than `leastPitch` (a letter's own height): 1 shows all 27, 2 every other one.
    Q_INVOKABLE static int letterStep(double height, double leastPitch);
    // What each of the 27 slots shows at `step`: its letter, "•" in the middle of the slots
    // between two shown letters, or "". "A" and "#" always show; the last gap may be longer.
    Q_INVOKABLE static QStringList marks(int step);
};

// One touch on the index bar: the first pointer owns it, every other pointer
// is ignored until it ends; each new letter under it is reported once.
class APP_EXPORT AlphabetTouchTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double barHeight READ barHeight WRITE setBarHeight NOTIFY barHeightChanged)

public:
    using QObject::QObject;
    double barHeight() const { return m_height; }
    void setBarHeight(double height);

    Q_INVOKABLE void pointerDown(int pointId, double y);
    Q_INVOKABLE void pointerMove(int pointId, double y);
    Q_INVOKABLE void pointerUp(int pointId, double y);
    Q_INVOKABLE void pointerCancel(int pointId);

signals:
    void letterSelected(const QString& letter);
    void letterReleased(const QString& letter);
    void barHeightChanged();

private:
    void handle(double y);
    void finish();

    double m_height = 0;
    std::optional<int> m_tracked;
    QString m_last;
};
