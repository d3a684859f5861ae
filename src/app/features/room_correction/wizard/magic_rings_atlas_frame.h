#pragma once
#include "app_export.h"
#include <QObject>
#include <QRect>
#include <QString>
#include <qqmlregistration.h>

// Which frame of a rings atlas shows at a point of the loop, and where it sits
// in the atlas: 69 frames of 480 x 300 in rows of 6, one loop of 2300 ms.
namespace MagicRingsAtlas {
inline constexpr int kFrames = 69;
inline constexpr int kColumns = 6;
inline constexpr int kRows = (kFrames + kColumns - 1) / kColumns;
inline constexpr int kFrameWidth = 480;
inline constexpr int kFrameHeight = 300;
inline constexpr int kLoopMs = 2300;

// The frame at loop position t (0..1, clamped); 1 is frame 0 again.
APP_EXPORT int calibrationMagicRingsFrameIndex(double t);
// The frame's rectangle in the atlas image.
APP_EXPORT QRect frameSource(int frame);
// The atlas of a channel ("left", "right", anything else: both speakers).
APP_EXPORT QString activeAsset(const QString& channel);
}  // namespace MagicRingsAtlas

// The frame the rings show, for the view: given the loop position, tells the
// atlas to load and the frame's column and row in it.
class APP_EXPORT MagicRingsAtlasFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY frameChanged)
    Q_PROPERTY(QString channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(int frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(int column READ column NOTIFY frameChanged)
    Q_PROPERTY(int row READ row NOTIFY frameChanged)
    Q_PROPERTY(QString source READ source NOTIFY channelChanged)
    Q_PROPERTY(int columns READ columns CONSTANT)
    Q_PROPERTY(int rows READ rows CONSTANT)
    Q_PROPERTY(int frameWidth READ frameWidth CONSTANT)
    Q_PROPERTY(int frameHeight READ frameHeight CONSTANT)
    Q_PROPERTY(int loopMs READ loopMs CONSTANT)

public:
    using QObject::QObject;
    double progress() const { return m_progress; }
    void setProgress(double progress);
    QString channel() const { return m_channel; }
    void setChannel(const QString& channel);
    int frame() const { return m_frame; }
    int column() const { return m_frame % MagicRingsAtlas::kColumns; }
    int row() const { return m_frame / MagicRingsAtlas::kColumns; }
    // A qrc URL for the view.
    QString source() const;
    static int columns() { return MagicRingsAtlas::kColumns; }
    static int rows() { return MagicRingsAtlas::kRows; }
    static int frameWidth() { return MagicRingsAtlas::kFrameWidth; }
    static int frameHeight() { return MagicRingsAtlas::kFrameHeight; }
    static int loopMs() { return MagicRingsAtlas::kLoopMs; }

signals:
    void frameChanged();
    void channelChanged();

private:
    double m_progress = 0;
    int m_frame = 0;
    QString m_channel = QStringLiteral("combined");
};
