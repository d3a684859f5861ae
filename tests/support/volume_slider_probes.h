#pragma once
#include "fake_clock.h"
#include "fake_player.h"
#include "quick_items.h"
#include "presentation/widgets/horizontal_volume_control_model.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// What the screen tests of the volume sliders read and where they press.
namespace VolumeSliderProbes {
// The volumes the player was sent, in dB, in order.
inline QList<int> sentVolumes(const FakePlayer& fake) {
    QList<int> out;
    for (const RecordedRequest& r : fake.requests("/settings/command")) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        if (body.value("operate").toString() == "changeVolume") out << body.value("volume_value").toString().toInt();
    }
    return out;
}

// The last of them; `none` before the first.
inline int lastSentVolume(const FakePlayer& fake, int none = 0) {
    const QList<int> sent = sentVolumes(fake);
    return sent.isEmpty() ? none : sent.last();
}

// Where on a HorizontalVolumeControl a value lies, as the slider draws it (left to right).
inline QPoint pointOf(QQuickItem* slider, HorizontalVolumeControlModel* model, double value) {
    const double inset = slider->property("inset").toDouble();
    const double x = inset + model->ratioOf(value) * (slider->width() - 2 * inset);
    return slider->mapToScene(QPointF(x, slider->height() / 2)).toPoint();
}

// The value a pointer at `fraction` of the slider's width aims at.
inline double valueAt(QQuickItem* slider, HorizontalVolumeControlModel* model, double fraction) {
    const double inset = slider->property("inset").toDouble();
    return model->valueAtRatio((fraction * slider->width() - inset) / (slider->width() - 2 * inset));
}
// A press held while the clock moves on 50 ms at a time, a frame drawn after
// each step, until the slider shows `until` or more: each frame of the climb
// covers one step of the clock, however slow the machine.
inline bool climbUntil(QQuickWindow* window, FakeClock& clock, HorizontalVolumeControlModel* model, double until) {
    return QTest::qWaitFor(
        [&] {
            clock.advance(50);
            QuickItems::waitForFrame(window, 2000);
            return model->displayVolume() >= until;
        },
        20'000);
}
}  // namespace VolumeSliderProbes
