/*
 * Paints the equalizer response and turns mouse input on it into signals. Content comes in through
 * setContent, which schedules a repaint when it differs; paint and the mouse handlers then read
 * that one stored copy through a geometry built on demand. A drag never alters the stored preset:
 * it emits the proposed values, and the handle moves once new content is set.
 */
#include "presentation/screens/sound/peq_response_graph.h"
#include "data/models/sound/peq_response.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace {
const QColor kGrid(0x2C, 0x3A, 0x48);
const QColor kLabel(0x8A, 0x96, 0xA3);
const QColor kCurve(0x31, 0xC7, 0xF2);
const QColor kDisabledHandle(0x65, 0x71, 0x7D);
const QColor kRing(0xE9, 0xF4, 0xFF);
const QColor kNumber(8, 17, 25);

QPainterPath responsePath(const PeqPreparedResponse& r, const PeqGraphGeometry& g) {
    QPainterPath path;
    // One sample per whole unit of width, each converted back to a frequency, so the points are
    // evenly spaced on the logarithmic axis. Gains beyond the range run along the plot's edge.
    const int w = int(g.plotWidth());
    const double h = g.plotHeight();
    for (int x = 0; x <= w; ++x) {
        const QPointF p(x, std::clamp(g.yOf(r.gainDb(g.frequencyAt(x))), 0.0, h));
        if (x == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}
}  // namespace

PeqResponseGraph::PeqResponseGraph(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
    // The scales follow the item's size, so a resize needs a new frame even when the content is
    // unchanged.
    connect(this, &PeqResponseGraph::widthChanged, this, [this] { update(); });
    connect(this, &PeqResponseGraph::heightChanged, this, [this] { update(); });
}

QColor PeqResponseGraph::bandColour(int index) {
    static const std::array<QRgb, 10> palette{0xFFF7B548, 0xFFB35BE8, 0xFF24CBBB, 0xFF5B9EE8, 0xFFEF7A92,
                                              0xFFF2C35B, 0xFF79C8E8, 0xFF78B675, 0xFFE085C6, 0xFF9AA8B8};
    // The remainder of a negative index is negative in C++, so 10 is added and the remainder taken
    // again: -1 gives 9, 12 gives 2.
    return QColor::fromRgba(palette[size_t(((index % 10) + 10) % 10)]);
}

void PeqResponseGraph::setContent(const QVariant& content) {
    // A value of another type is ignored and the present content stays.
    if (content.canConvert<PeqGraphContent>()) setContent(content.value<PeqGraphContent>());
}

void PeqResponseGraph::setContent(const PeqGraphContent& content) {
    if (content == m_content) return;
    m_content = content;
    emit contentChanged();
    update();
}

void PeqResponseGraph::setGridOnly(bool gridOnly) {
    m_gridOnly = gridOnly;
    update();
}

PeqGraphGeometry PeqResponseGraph::geometry() const { return {QSizeF(width(), height()), m_content.fmax}; }

void PeqResponseGraph::paint(QPainter* painter) {
    const PeqGraphGeometry g = geometry();
    const double w = g.plotWidth(), h = g.plotHeight();
    painter->setRenderHint(QPainter::Antialiasing);
    // From here on the origin is the plot's top left corner, the same space plotPosition maps the
    // pointer into; labels use negative x or y beyond h to reach the margins.
    painter->translate(PeqGraphGeometry::kLeft, PeqGraphGeometry::kTop);

    QFont labelFont = painter->font();
    labelFont.setPixelSize(10);
    painter->setFont(labelFont);
    painter->setPen(QPen(kGrid, 1));
    for (int k = 0; k <= 4; ++k) painter->drawLine(QPointF(0, k * h / 4), QPointF(w, k * h / 4));
    // Even spacing on a logarithmic axis means equal ratios: with fmax 20000 every third line is a
    // factor of ten, at 20, 200, 2000 and 20000 Hz.
    for (int k = 0; k <= 9; ++k) painter->drawLine(QPointF(k * w / 9, 0), QPointF(k * w / 9, h));
    painter->setPen(kLabel);
    for (int k = 0; k <= 4; ++k) {
        // The five lines are 6 dB apart, +12 at the top to -12 at the bottom. The 12-high text box
        // starts 6 above its line, which centres the label on it.
        const int db = 12 - 6 * k;
        const double y = std::clamp(k * h / 4 - 6, -6.0, h - 6);
        painter->drawText(QRectF(-PeqGraphGeometry::kLeft, y, 26, 12), Qt::AlignLeft | Qt::AlignVCenter,
                          db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db));
    }
    for (const auto& [value, text] : PeqGraphGeometry::frequencyLabels(g.fmax)) {
        // The upper limit lets the 28-wide box end at w + 12, exactly the right margin, so the
        // fmax label isn't cut off.
        const double x = std::clamp(g.xOf(value) - 9, -4.0, w - 16);
        painter->drawText(QRectF(x, h + 4, 28, 12), Qt::AlignLeft | Qt::AlignTop, text);
    }

    if (!m_gridOnly) {
        const PeqPreset& preset = m_content.preset;
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(kCurve, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(responsePath(PeqResponse::prepare(preset, m_content.sampleRateHz), g));

        const int selected = m_content.selectedBand;
        if (selected >= 0 && selected < preset.bands.size() && preset.bands[selected].enabled) {
            PeqPreset single;
            // Prepared as a preset holding just this band, so the curve shows its own share
            // without the others.
            single.bands = {preset.bands[selected]};
            QColor c = bandColour(selected);
            c.setAlphaF(0.72);
            painter->setPen(QPen(c, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPath(responsePath(PeqResponse::prepare(single, m_content.sampleRateHz), g));
        }

        QFont numberFont = painter->font();
        if (!m_fontFamily.isEmpty()) numberFont.setFamily(m_fontFamily);
        numberFont.setPixelSize(13);
        numberFont.setWeight(QFont::ExtraBold);
        painter->setFont(numberFont);
        for (int i = 0; i < preset.bands.size(); ++i) {
            const PeqBand& b = preset.bands[i];
            const bool isSelected = i == selected;
            // A disabled band loses its handle unless it is selected; then it stays visible in
            // grey, though without a curve of its own.
            if (!b.enabled && !isSelected) continue;
            const QPointF c = g.handleCentre(b);
            const double r = isSelected ? 13 : 10.5;
            painter->setBrush(b.enabled ? bandColour(i) : kDisabledHandle);
            painter->setPen(QPen(kRing, isSelected ? 2 : 1));
            painter->drawEllipse(c, r, r);
            painter->setPen(kNumber);
            painter->drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(i + 1));
        }
    }
    ++m_paintCount;
    emit painted();
}

void PeqResponseGraph::mousePressEvent(QMouseEvent* event) {
    const PeqGraphGeometry g = geometry();
    // There is no distance limit: a press anywhere in the item picks a band. It is reported even
    // when editing is off, so selecting still works then.
    const int band = g.nearestBand(m_content.preset, m_content.mode, g.plotPosition(event->position()));
    // Held until release, so the drag stays with this band when the pointer passes closer to
    // another handle.
    m_dragBand = band;
    emit bandPressed(band);
    event->accept();
}

void PeqResponseGraph::mouseMoveEvent(QMouseEvent* event) {
    const int index = m_dragBand.value_or(m_content.selectedBand);
    // The index can be out of range, as nearestBand returns 0 for an empty preset and the content
    // may be replaced during a drag.
    if (!m_editable || index < 0 || index >= m_content.preset.bands.size()) return;
    const PeqGraphGeometry g = geometry();
    // Worked out from the pointer's absolute position, not from the distance moved, so repeated
    // moves don't add up errors.
    const PeqBand moved = g.dragged(m_content.preset.bands[index], m_content.mode, g.plotPosition(event->position()));
    emit bandDragged(index, moved.frequencyHz, moved.gainDb);
}

void PeqResponseGraph::mouseReleaseEvent(QMouseEvent*) { m_dragBand.reset(); }

// The grab can be taken by another item without a release arriving; the held band must be dropped
// here too.
void PeqResponseGraph::mouseUngrabEvent() { m_dragBand.reset(); }
#include "moc_peq_response_graph.cpp"
