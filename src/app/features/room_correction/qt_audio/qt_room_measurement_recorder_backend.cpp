/*
 * Captures 16-bit mono sound from an audio input into memory and hands it back as one byte array
 * with its sample rate. The expected order is startRecording(), markRecordingStart() once the
 * sound should count, then stopRecording(). Incoming data is appended to m_pcm as it arrives,
 * while device changes and source errors set m_routeChanged for the final answer. No coroutine
 * here awaits anything, so none gives way halfway through.
 */
#include "features/room_correction/qt_audio/qt_room_measurement_recorder_backend.h"
#include "core/log/log_categories.h"
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

QtRoomMeasurementRecorderBackend::QtRoomMeasurementRecorderBackend(QObject* parent) : QObject(parent) {}

// Qt Multimedia starts its audio backend on first use: only the wizard
// needs it, so the app's start-up never pays for it.
void QtRoomMeasurementRecorderBackend::watchDevices() {
    // Called from several places, so a second call must not create another watcher or connect the
    // slot twice.
    if (m_devices) return;
    m_devices = new QMediaDevices(this);
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, &QtRoomMeasurementRecorderBackend::onInputsChanged);
}

// Stops the source while the members its signal handlers read still exist.
QtRoomMeasurementRecorderBackend::~QtRoomMeasurementRecorderBackend() { stopSource(); }

// Guesses by searching id and description together, ignoring case. An id with "pci" and no sign of
// USB or Bluetooth gives builtIn; no match at all gives unknown.
QVariantMap QtRoomMeasurementRecorderBackend::describe(const QByteArray& id, const QString& description) {
    const QString key = QString::fromUtf8(id);
    const QString both = (key + QLatin1Char(' ') + description).toLower();
    const bool usb = both.contains(QLatin1String("usb"));
    const bool bluetooth = both.contains(QLatin1String("bluez")) || both.contains(QLatin1String("bluetooth"));
    // A UMIK-1 is a USB microphone whatever its description says.
    const bool umik1 = both.contains(QLatin1String("umik"));
    const bool usbLike = usb || umik1;
    // PulseAudio and PipeWire name the sound card's bus: pci or platform
    // devices are the computer's own microphones.
    const bool builtIn = !usbLike && !bluetooth && (both.contains(QLatin1String("pci")) || both.contains(QLatin1String("platform")));
    // USB is tested first: a device matching both has type usb, though its bluetooth flag is set
    // as well.
    const QString type = usbLike ? QStringLiteral("usb") : bluetooth ? QStringLiteral("bluetooth")
                                              : builtIn         ? QStringLiteral("builtIn")
                                                                : QStringLiteral("unknown");
    return {{"routeKey", key},   {"name", description}, {"type", type},   {"builtIn", builtIn},
            {"external", usbLike || bluetooth}, {"usb", usbLike}, {"bluetooth", bluetooth}, {"umik1", umik1}};
}

QCoro::Task<QVariantList> QtRoomMeasurementRecorderBackend::listInputs() {
    watchDevices();
    QVariantList inputs;
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) inputs.append(describe(device.id(), device.description()));
    co_return inputs;
}

QCoro::Task<std::optional<QVariantMap>> QtRoomMeasurementRecorderBackend::startRecording(QVariantMap arguments) {
    // A recording still running is dropped, along with its collected sound.
    stopSource();
    watchDevices();
    const QByteArray wanted = arguments.value(QStringLiteral("preferredRouteKey")).toString().toUtf8();
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    // A requested input that is not present ends in nullopt rather than a recording from the
    // default one.
    if (!wanted.isEmpty()) {
        device = {};
        for (const QAudioDevice& candidate : QMediaDevices::audioInputs())
            if (candidate.id() == wanted) device = candidate;
    }
    if (device.isNull()) co_return std::nullopt;

    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setChannelCount(1);
    format.setSampleRate(arguments.value(QStringLiteral("sampleRate"), 48000).toInt());
    // Only the sample rate gives way, to the one the device prefers; 16-bit mono is required, and
    // the second check fails without it.
    if (!device.isFormatSupported(format)) format.setSampleRate(device.preferredFormat().sampleRate());
    if (!device.isFormatSupported(format)) {
        qCWarning(lcPlatform) << "[RoomRecorder] input offers no 16-bit mono format:" << device.description();
        co_return std::nullopt;
    }
    m_source = std::make_unique<QAudioSource>(device, format);
    m_device = device;
    m_sampleRate = format.sampleRate();
    m_routeChanged = false;
    m_pcm.clear();
    // start() without an argument returns a device to read from, which belongs to the source; null
    // means it could not start.
    m_stream = m_source->start();
    if (!m_stream) {
        stopSource();
        co_return std::nullopt;
    }
    connect(m_stream, &QIODevice::readyRead, this, [this] {
        if (m_stream) m_pcm += m_stream->readAll();
    });
    connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State) {
        // A source error is reported through the same flag as a route change, so the caller learns
        // of it from stopRecording().
        if (m_source && m_source->error() != QAudio::NoError) m_routeChanged = true;
    });
    co_return describe(device.id(), device.description());
}

QCoro::Task<bool> QtRoomMeasurementRecorderBackend::markRecordingStart() {
    if (!m_stream) co_return false;
    // Sound captured so far is read and thrown away while the source keeps running, so m_pcm
    // begins at this moment.
    m_stream->readAll();
    m_pcm.clear();
    co_return true;
}

QCoro::Task<std::optional<QVariantMap>> QtRoomMeasurementRecorderBackend::stopRecording() {
    if (!m_source) co_return std::nullopt;
    // Fetches what has arrived since the last readyRead, or the end of the recording would be
    // missing.
    if (m_stream) m_pcm += m_stream->readAll();
    const QVariantMap input = describe(m_device.id(), m_device.description());
    // Built before stopSource(), which clears m_pcm; the answer keeps its own copy of the bytes.
    QVariantMap answer{{"pcm16", m_pcm}, {"sampleRate", m_sampleRate}, {"input", input}, {"routeChanged", m_routeChanged}};
    stopSource();
    co_return answer;
}

void QtRoomMeasurementRecorderBackend::onInputsChanged() {
    // Changes while nothing is recording do not matter, as startRecording() resets the flag
    // anyway.
    if (!m_source) return;
    bool present = false;
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) present = present || device.id() == m_device.id();
    // Also a new input may take over the route the system records from.
    m_routeChanged = true;
    if (!present) qCWarning(lcPlatform) << "[RoomRecorder] the recording input went away";
}

// Can be called with nothing running. m_routeChanged is left alone here and reset by the next
// start.
void QtRoomMeasurementRecorderBackend::stopSource() {
    if (m_source) m_source->stop();
    m_source.reset();
    m_stream = nullptr;
    m_pcm.clear();
}

// C linkage keeps the symbol name unmangled, so it can be looked up by name in the loaded library.
// The object has no parent; the caller takes ownership.
extern "C" Q_DECL_EXPORT RoomMeasurementRecorderBackend* vsnCreateRoomRecorderBackend() {
    return new QtRoomMeasurementRecorderBackend;
}
