#pragma once
#include "features/room_correction/data/room_measurement_recorder_backend.h"
#include <QAudioDevice>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <memory>

class QAudioSource;
class QIODevice;
class QMediaDevices;

// Records the measurement with Qt Multimedia: 16-bit mono at 48 kHz where the
// input offers it, else at the input's own rate. Qt names no kind of input,
// so the kinds are guessed from the device id and description. A library of
// its own (the App library links no Qt Multimedia), loaded by
// LoadedRoomMeasurementRecorderBackend when the wizard first asks.
class Q_DECL_EXPORT QtRoomMeasurementRecorderBackend final : public QObject, public RoomMeasurementRecorderBackend {
    Q_OBJECT
public:
    explicit QtRoomMeasurementRecorderBackend(QObject* parent = nullptr);
    ~QtRoomMeasurementRecorderBackend() override;

    QCoro::Task<QVariantList> listInputs() override;
    QCoro::Task<std::optional<QVariantMap>> startRecording(QVariantMap arguments) override;
    QCoro::Task<bool> markRecordingStart() override;
    QCoro::Task<std::optional<QVariantMap>> stopRecording() override;

    // The input map of one device (kinds guessed from its id and description).
    static QVariantMap describe(const QByteArray& id, const QString& description);

private:
    void onInputsChanged();
    void stopSource();
    void watchDevices();

    QMediaDevices* m_devices = nullptr;
    std::unique_ptr<QAudioSource> m_source;
    QPointer<QIODevice> m_stream;
    QAudioDevice m_device;
    QByteArray m_pcm;
    int m_sampleRate = 48000;
    bool m_routeChanged = false;
};
