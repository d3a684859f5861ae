// The input stage: finding the measurement microphone, the USB choice and
// its calibration file, and the hidden input diagnostics.
#include "features/room_correction/wizard/room_measurement_wizard_controller.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "features/room_correction/data/microphone_calibration_file.h"
#include "features/room_correction/wizard/room_measurement_wizard_rules.h"
#include "platform/file_selector_plugin.h"
#include "platform/plugin_registry.h"

namespace Rules = RoomMeasurementWizardRules;
using Wizard = RoomMeasurementWizardController;

// Ignored while a detection runs, and m_detectingInput starts out true, so no choice is taken
// before the first detection has ended. Choosing the current route again does nothing, which also
// keeps its calibration loaded.
void Wizard::selectMeasurementInput(const QString& routeKey) {
    if (m_detectingInput || (m_selectedInput && m_selectedInput->routeKey == routeKey)) return;
    launch(detectInput(routeKey));
}

// Asks for permission, lists the inputs, picks a candidate and probes it; the probe's result
// becomes the selection. An empty preferredRouteKey means no preference. Each exit after the flag
// is set must clear m_detectingInput, unless the page has gone, or the input stage stays locked.
QCoro::Task<> Wizard::detectInput(QString preferredRouteKey) {
    QPointer<Wizard> self(this);
    if (busy() || !m_recorder) co_return;
    m_detectingInput = true;
    m_errorKey.clear();
    // A calibration belongs to one microphone, so looking for an input again drops it, even if the
    // same one is found.
    m_calibration.reset();
    notify();
    const bool granted = co_await m_services->requestMicrophonePermission();
    // The controller may be destroyed or disposed during a co_await, so no member may be touched
    // before this check.
    if (!alive(self)) co_return;
    if (!granted) {
        m_detectingInput = false;
        m_errorKey = QStringLiteral("microphonePermissionRequired");
        notify();
        co_return;
    }
    const QList<RoomMeasurementInput> inputs = co_await m_recorder->listInputs();
    if (!alive(self)) co_return;
    const QList<RoomMeasurementInput> supported = RoomMeasurementRecorder::selectSupportedInputs(inputs);
    std::optional<RoomMeasurementInput> candidate;
    // Without a preference the first supported input wins; with one, only an exact route match
    // does.
    for (const auto& input : supported) {
        if (preferredRouteKey.isEmpty() || input.routeKey == preferredRouteKey) {
            candidate = input;
            break;
        }
    }
    // The chosen route vanished between listing and selection. Returning here leaves
    // m_availableInputs and m_selectedInput as the previous detection set them.
    if (!preferredRouteKey.isEmpty() && !candidate) {
        qCWarning(lcUi).noquote() << "[RoomMeasurement] input probe failed: recording_route_changed";
        m_detectingInput = false;
        m_errorKey = Rules::friendlyErrorKey(QStringLiteral("recording_route_changed"));
        notify();
        co_return;
    }
    const std::optional<RoomMeasurementInput> probed = co_await m_recorder->probe(candidate ? candidate->routeKey : QString());
    if (!alive(self)) co_return;
    // Keeps the full listing, not just the supported inputs, so the diagnostics can also show the
    // rejected ones.
    m_availableInputs = inputs;
    m_selectedInput = probed;
    m_detectingInput = false;
    // A probed input that is neither built-in nor USB stays selected but gets an error: a
    // Bluetooth headset, for example, sets measurementBluetoothInputUnsupported, and
    // continueWithInput then refuses it.
    if (!probed) m_errorKey = inputs.isEmpty() ? QStringLiteral("measurementNoMicrophone") : QStringLiteral("measurementInputUnavailable");
    else if (!probed->builtIn && !probed->usb)
        m_errorKey = probed->bluetooth ? QStringLiteral("measurementBluetoothInputUnsupported")
                                       : QStringLiteral("measurementExternalInputUnsupported");
    if (probed)
        qCInfo(lcUi).noquote() << QStringLiteral("[RoomMeasurement] input route: type=%1 name=%2 builtIn=%3 usb=%4 umik1=%5 supported=%6")
                                      .arg(probed->type, probed->name)
                                      .arg(probed->builtIn)
                                      .arg(probed->usb)
                                      .arg(probed->umik1)
                                      .arg(supported.size());
    notify();
}

void Wizard::continueWithSelectedInput() { launch(continueWithInput()); }

// A built-in input goes straight on, a umik1 input must have a calibration first, and other USB
// inputs may go on without one after a question.
QCoro::Task<> Wizard::continueWithInput() {
    QPointer<Wizard> self(this);
    if (!m_selectedInput || !(m_selectedInput->builtIn || m_selectedInput->usb)) co_return;
    const RoomMeasurementInput input = *m_selectedInput;
    if (!input.usb || input.umik1) {
        if (input.umik1 && !m_calibration) {
            co_await importCalibrationFile();
            // The import returns nothing, so its outcome is read from the state: a cancelled
            // picker leaves no error but no calibration either, and the wizard stays on this
            // stage. alive must be tested first.
            if (alive(self) && m_errorKey.isEmpty() && m_calibration) continueAfterInputSetup();
            co_return;
        }
        continueAfterInputSetup();
        co_return;
    }
    QString title = Rules::usbDisplayName(input);
    if (title.isEmpty()) title = text(QStringLiteral("measurementUsbMicrophoneName"));
    const QString hint = text(QStringLiteral("measurementGenericCalibrationHint"));
    if (!m_calibration) {
        const QVariant choice = co_await ask({{"kind", "confirm"}, {"name", "calibration-choice"}, {"title", title}, {"message", hint},
                                              {"cancel", text("measurementContinueWithoutCalibration")},
                                              {"confirm", text("measurementImportCalibration")}});
        // Three answers: null is a dismissal and stays here, false goes on without a calibration,
        // true opens the import.
        if (!alive(self) || choice.isNull()) co_return;
        if (!choice.toBool()) {
            continueAfterInputSetup();
            co_return;
        }
        co_await importCalibrationFile();
        if (!alive(self) || !m_errorKey.isEmpty() || !m_calibration) co_return;
    }
    // Reached only with a calibration loaded, either just now or earlier, so fileName can be read.
    // The user confirms that this file goes with this microphone.
    const QVariant use = co_await ask({{"kind", "confirm"}, {"name", "calibration-confirm"}, {"title", title},
                                       {"message", hint + QStringLiteral("\n\n") + m_calibration->fileName},
                                       {"cancel", text("cancel")}, {"confirm", text("measurementContinue")}});
    if (alive(self) && use.toBool()) continueAfterInputSetup();
}

// Shared end of all the input paths and also callable from the page, hence its own check before
// the stage moves.
void Wizard::continueAfterInputSetup() {
    if (!canContinueInput()) return;
    m_errorKey.clear();
    setStage(Stage::preparation, 0.04);
}

// The flag turns away a second import while a picker is open. The result is left in m_calibration
// and m_errorKey for the caller.
QCoro::Task<> Wizard::importCalibrationFile() {
    QPointer<Wizard> self(this);
    if (m_importingCalibration) co_return;
    m_importingCalibration = true;
    m_errorKey.clear();
    notify();
    QString path;
    // The desktop's file dialog where there is one; else the path typed into the wizard's own dialog.
    PluginRegistry* registry = PluginRegistry::current();
    FileSelectorPlugin* files = registry ? registry->find<FileSelectorPlugin>() : nullptr;
    if (files && files->isAvailable()) {
        path = co_await files->openFile(text("measurementImportCalibration"), Rules::calibrationFileFilters());
        if (!alive(self)) co_return;
    } else {
        const QVariant picked = co_await ask({{"kind", "file"}, {"name", "calibration-file"}, {"title", text("measurementImportCalibration")},
                                              {"message", text("measurementCalibrationFileHint")}, {"cancel", text("cancel")},
                                              {"confirm", text("confirm")}});
        if (!alive(self)) co_return;
        // The dialog may answer with a file URL or with typed text. A dismissed dialog gives a
        // null variant, which becomes an empty path.
        path = picked.typeId() == QMetaType::QUrl ? picked.toUrl().toLocalFile() : picked.toString();
    }
    m_importingCalibration = false;
    // An empty path means cancelled: a calibration loaded earlier stays in place and no error is
    // shown.
    if (!path.isEmpty()) {
        const auto read = MicrophoneCalibrationFile::read(path);
        if (read.ok()) {
            m_calibration = *read;
        } else {
            // The two failures are told apart by the reader's exact error text, so rewording it
            // there would report an unreadable file as an invalid one.
            const bool unreadable = read.error() == u"Calibration file cannot be read";
            qCWarning(lcUi).noquote() << (unreadable ? "[RoomMeasurement] calibration import failed: " : "[RoomMeasurement] calibration rejected: ") +
                                             read.error();
            // A failed import also drops the earlier calibration, so the old file is not used by
            // mistake after the error.
            m_calibration.reset();
            m_errorKey = unreadable ? QStringLiteral("measurementCalibrationImportFailed") : QStringLiteral("measurementCalibrationInvalid");
        }
    }
    notify();
}

// Each tap cancels the pending window and opens a new one, so the limit applies to the pause
// between two taps, not to the whole series.
void Wizard::handleInputDiagnosticsTap() {
    if (!m_services) return;
    m_tapTimer.reset();
    if (++m_diagnosticsTaps < Rules::kDiagnosticsTaps) {
        m_tapTimer = m_services->clock().createTimer(this);
        m_tapTimer->setSingleShot(true);
        connect(m_tapTimer.get(), &ClockTimer::timeout, this, [this] {
            m_diagnosticsTaps = 0;
            // The timer is still emitting timeout here, so it must not be destroyed at once;
            // release empties the pointer and deleteLater frees it from the event loop.
            m_tapTimer.release()->deleteLater();
        });
        m_tapTimer->start(Rules::kDiagnosticsTapWindowMs);
        return;
    }
    m_diagnosticsTaps = 0;
    m_inputDiagnosticsUnlocked = true;
    notify();
}

// Refused during detection, when the stored list still dates from the previous run.
void Wizard::showMeasurementInputDiagnostics() {
    if (m_detectingInput) return;
    QStringList blocks;
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    for (const auto& input : std::as_const(m_availableInputs))
        blocks << QStringList{QStringLiteral("name: ") + (input.name.isEmpty() ? QStringLiteral("(empty)") : input.name),
                              QStringLiteral("type: ") + input.type, QStringLiteral("usb: ") + flag(input.usb),
                              QStringLiteral("builtIn: ") + flag(input.builtIn), QStringLiteral("external: ") + flag(input.external),
                              QStringLiteral("bluetooth: ") + flag(input.bluetooth), QStringLiteral("umik1: ") + flag(input.umik1),
                              QStringLiteral("routeKey: ") + input.routeKey}
                      .join(u'\n');
    const QString message = blocks.isEmpty() ? text("measurementInputDiagnosticsEmpty") : blocks.join(QStringLiteral("\n\n"));
    // The controller and question are passed as parameters, not captured: the temporary lambda
    // dies at the end of this statement, while parameters live on in the coroutine's frame until
    // the dialog is answered.
    launch([](Wizard* w, QVariantMap q) -> QCoro::Task<> { co_await w->ask(std::move(q)); }(
        this, {{"kind", "info"}, {"name", "diagnostics"}, {"title", text("measurementInputDiagnosticsTitle")}, {"message", message},
               {"confirm", text("closeLabel")}}));
}

// ---- level test
