#pragma once
#include "app_export.h"
#include "presentation/widgets/current_player_link.h"
#include "presentation/widgets/player_transport_commands.h"
#include "providers/music_provider.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <qqmlregistration.h>

// The seek bar of the now-playing page and its time row. While a finger holds
// the bar the shown value is the finger's, not the device's ticks; the seek is
// sent once, on release. The lyrics page seeks through the same road.
class APP_EXPORT PlayerProgressController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayerTransportCommands* commands READ commands WRITE setCommands NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(bool seekable READ seekable NOTIFY stateChanged)
    Q_PROPERTY(double value READ value NOTIFY progressChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY progressChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY stateChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY progressChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    // Page geometry: the bar's sizes follow the page's gap scale.
    Q_PROPERTY(double viewWidth MEMBER m_viewWidth WRITE setViewWidth NOTIFY geometryChanged)
    Q_PROPERTY(double viewHeight MEMBER m_viewHeight WRITE setViewHeight NOTIFY geometryChanged)
    Q_PROPERTY(double topInset MEMBER m_topInset WRITE setTopInset NOTIFY geometryChanged)
    Q_PROPERTY(double sliderHeight READ sliderHeight NOTIFY geometryChanged)
    Q_PROPERTY(double timeRowHeight READ timeRowHeight NOTIFY geometryChanged)
    Q_PROPERTY(double trackHeight READ trackHeight NOTIFY trackHeightChanged)
    Q_PROPERTY(double timeFontSize READ timeFontSize NOTIFY geometryChanged)

public:
    // Facts the seek decision reads, so it can be tested without a provider.
    struct SeekFacts {
        bool hasLocalTrack = false;
        bool hasAppTrack = false;
        bool nowPlayingV2 = false;
        std::optional<bool> capabilityCanSeek;  // none while the block is unknown
        bool isDlnaOrAirPlay = false;
    };

    explicit PlayerProgressController(QObject* parent = nullptr);

    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    PlayerTransportCommands* commands() const { return m_commands; }
    void setCommands(PlayerTransportCommands* commands);
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link);

    static bool canSeek(const SeekFacts& facts);
    // The bar's percentage and position for a released value (0…100) of a track of `durationSeconds`.
    static std::pair<int, qint64> seekTarget(double value, double durationSeconds);

    bool seekable() const;
    double value() const;
    QString positionText() const;
    QString durationText() const;
    bool dragging() const { return m_dragValue.has_value(); }
    bool expanded() const { return m_expanded; }

    void setViewWidth(double width);
    void setViewHeight(double height);
    void setTopInset(double inset);
    double sliderHeight() const;
    double timeRowHeight() const;
    double trackHeight() const;
    double timeFontSize() const;

    // The finger on the bar: press, move, release and a press taken away.
    Q_INVOKABLE void beginDrag(double value);
    Q_INVOKABLE void dragTo(double value);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void cancelDrag();
    // A wheel notch: seek `percent` away from the shown value at once (not while a finger holds the bar).
    Q_INVOKABLE void stepBy(double percent);

    // Pointer tracking for the thick track; one pointer at a time.
    Q_INVOKABLE void pointerDown(int pointerId);
    Q_INVOKABLE void pointerMove(int pointerId);
    Q_INVOKABLE void pointerEnd(int pointerId);

    QCoro::Task<bool> sendProgressToServer(int percent, qint64 positionMs);
    QCoro::Task<bool> seekToLyricPosition(qint64 positionMs);
    Q_INVOKABLE void seekToLyricPositionFromQml(double positionMs);

signals:
    void collaboratorsChanged();
    void stateChanged();
    void progressChanged();
    void expandedChanged();
    void geometryChanged();
    void trackHeightChanged();
    // What the player said to a seek of seekToLyricPositionFromQml.
    void lyricSeekFinished(bool accepted);

private:
    double gap(double x) const;

    QPointer<MusicProvider> m_music;
    QPointer<PlayerTransportCommands> m_commands;
    QPointer<CurrentPlayerLink> m_link;
    std::optional<double> m_dragValue;
    std::optional<int> m_pointerId;
    bool m_expanded = false;
    double m_viewWidth = 402;
    double m_viewHeight = 874;
    double m_topInset = 0;
};
