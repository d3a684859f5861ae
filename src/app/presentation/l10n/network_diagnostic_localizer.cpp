/*
 * Maps the name of a diagnostic step to a catalogue message by scanning a fixed table from the
 * top. Several steps can share one message, as step1_ip_check and step1_ip_invalid do.
 */
#include "presentation/l10n/network_diagnostic_localizer.h"
#include "presentation/l10n/ui_text_context.h"

namespace {

struct DiagnosticStepText {
    const char16_t* step;
    // A pointer to a member function, called on the catalogue at lookup, so the static table holds
    // no text of any language.
    QString (S::*message)() const;
};

const DiagnosticStepText kDiagnosticStepTexts[] = {
    {u"step1_wifi_check", &S::diagnosticWifiRequired},
    {u"step1_ip_check", &S::diagnosticIpUnavailable},
    {u"step1_ip_invalid", &S::diagnosticIpUnavailable},
    {u"step1_complete", &S::networkStatusLocalNormal},
    {u"step1_error", &S::networkStatusLocalError},
    {u"step2_init_failed", &S::networkStatusDiscoveryError},
    {u"step2_error", &S::networkStatusDiscoveryError},
    {u"step2_no_devices", &S::diagnosticNoDevices},
    {u"step2_complete", &S::deviceTargetDeviceFound},
    {u"step3_all_timeout", &S::diagnosticDeviceTimeout},
    {u"step3_complete", &S::networkStatusNormal},
    {u"step3_error", &S::networkStatusConnectionError},
    {u"step4_tcp_refused", &S::diagnosticPortRefused},
    {u"step4_complete", &S::networkStatusNormal},
    {u"step4_error", &S::networkStatusServiceError},
};

}  // namespace

QString localizeNetworkDiagnosticResult(const UiTextContext& context, const QString& step) {
    const S catalogue = context.catalogueOrEnglish();
    for (const DiagnosticStepText& row : kDiagnosticStepTexts)
        if (step == QStringView(row.step)) return (catalogue.*row.message)();
    // Steps are compared exactly, case included. An empty or unlisted step ends here, so a new
    // step needs its own row to show anything more specific.
    return catalogue.networkStatusGeneralError();
}
