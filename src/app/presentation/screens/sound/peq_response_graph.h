#pragma once
#include "app_export.h"
#include "data/models/sound/eq_editor_mode.h"
#include "data/models/sound/peq_preset.h"
#include "presentation/screens/sound/peq_graph_geometry.h"
#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>
#include <optional>
#include <qqmlregistration.h>

// What the response graph draws; the graph repaints only when it changes.
struct APP_EXPORT PeqGraphContent {
    PeqPreset preset;
    EqEditorMode mode = EqEditorMode::Parametric;
    int selectedBand = 0;
    double sampleRateHz = 48000;
    double fmax = 20000;
    bool operator==(const PeqGraphContent&) const = default;
};
Q_DECLARE_METATYPE(PeqGraphContent)

// The EQ editor's response: grid, combined curve (without preamp), the
// selected band's own curve and one numbered handle per band. A press picks
// the nearest handle; a drag, while editable, moves it.
class APP_EXPORT PeqResponseGraph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(bool editable MEMBER m_editable NOTIFY editableChanged)
    Q_PROPERTY(QString fontFamily MEMBER m_fontFamily NOTIFY fontFamilyChanged)
    // Frames painted so far; benchmarks and tests read it.
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)

public:
    explicit PeqResponseGraph(QQuickItem* parent = nullptr);

    QVariant content() const { return QVariant::fromValue(m_content); }
    void setContent(const QVariant& content);
    void setContent(const PeqGraphContent& content);
    int paintCount() const { return m_paintCount; }
    PeqGraphGeometry geometry() const;
    // Draws only the grid and labels (benchmarks compare against it).
    void setGridOnly(bool gridOnly);

    void paint(QPainter* painter) override;
    static QColor bandColour(int index);

signals:
    void contentChanged();
    void editableChanged();
    void fontFamilyChanged();
    void painted();
    void bandPressed(int index);
    void bandDragged(int index, double frequencyHz, double gainDb);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    PeqGraphContent m_content;
    bool m_editable = false;
    bool m_gridOnly = false;
    QString m_fontFamily;
    std::optional<int> m_dragBand;
    int m_paintCount = 0;
};
