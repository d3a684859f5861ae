#pragma once
#include "fake_player.h"
#include "presentation/widgets/horizontal_volume_control_model.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QQuickItem>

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
}  // namespace VolumeSliderProbes
