#pragma once
#include "app_export.h"
#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

// Which picture and colours the player background shows, and the fade between
// them: artwork to other artwork always passes through the grey fallback
// (out, then in); an older revision never replaces a newer one.
class APP_EXPORT BackgroundVisualTransition : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int phase READ phase NOTIFY changed)
    Q_PROPERTY(QString fromArtwork READ fromArtwork NOTIFY changed)
    Q_PROPERTY(QString targetArtwork READ targetArtwork NOTIFY changed)
    Q_PROPERTY(QString currentArtwork READ currentArtwork NOTIFY changed)
    Q_PROPERTY(QVariantList fromColors READ fromColors NOTIFY changed)
    Q_PROPERTY(QVariantList targetColors READ targetColors NOTIFY changed)

public:
    enum Phase { Idle, Exiting, Entering };
    Q_ENUM(Phase)

    struct Snapshot {
        QString key;
        QString artwork;  // image source; empty: none
        QList<QColor> colors;
        bool isFallback = true;
        int revision = 0;
    };

    using QObject::QObject;

    // Colour rules of the gradient.
    static QColor withMinimumLightness(const QColor& color);
    static QList<QColor> protectGradientBrightness(const QList<QColor>& colors);
    static QList<QColor> dynamicColors(const QColor& base);
    static bool sameVisual(const Snapshot& a, const std::optional<Snapshot>& b);

    // A new committed state (colours as given; the gradient lifts dark ends).
    Q_INVOKABLE void accept(const QString& key, const QString& artwork, const QVariantList& colors, bool isFallback,
                            int revision);
    void acceptSnapshot(Snapshot incoming);
    // The running fade reached its end.
    Q_INVOKABLE void finishTransition();

    int phase() const { return m_phase; }
    QString fromArtwork() const { return m_from ? m_from->artwork : QString(); }
    QString targetArtwork() const { return m_target ? m_target->artwork : QString(); }
    QString currentArtwork() const { return m_current ? m_current->artwork : QString(); }
    QVariantList fromColors() const;
    QVariantList targetColors() const;
    const std::optional<Snapshot>& current() const { return m_current; }
    const std::optional<Snapshot>& pending() const { return m_pending; }
    const std::optional<Snapshot>& target() const { return m_target; }

signals:
    void changed();
    // QML runs the 200 ms fade from 0 and calls finishTransition at its end.
    void transitionStarted();

private:
    void start(Phase phase, const Snapshot& target);
    static Snapshot fallbackSnapshot(const QString& key, int revision);

    Phase m_phase = Idle;
    std::optional<Snapshot> m_current, m_from, m_target, m_pending;
};
