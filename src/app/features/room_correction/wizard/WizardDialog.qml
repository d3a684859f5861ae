import QtQuick
import QtQuick.Controls
import Vessany

// Shows the question the wizard raised in the app's confirmation dialog and
// hands back its answer: true or false for a choice, the trimmed text for a
// name or a calibration file's path (this Qt has no file dialog module),
// null when dismissed or only informed.
AppConfirmationDialog {
    id: dialog
    objectName: "room-measurement-dialog"
    property var question: ({})
    readonly property string kind: question.kind || ""
    readonly property bool asksText: kind === "name" || kind === "file"
    signal answeredWith(var answer)
    // The wizard marks a question whose yes replaces a profile or drops a measurement.
    confirmationKind: question.destructive === true ? AppConfirmationDialog.Destructive : AppConfirmationDialog.Plain

    title: question.title || ""
    message: question.message || ""
    confirmLabel: question.confirm || S.confirm
    cancelLabel: question.cancel || ""
    withCancel: kind !== "info"
    withField: asksText
    fieldPlaceholder: kind === "file" ? "/path/to/calibration.txt" : ""
    // Names are short; a typed calibration path is as long as the folders make it.
    fieldMaximumLength: kind === "name" ? 40 : 32767
    // Only Escape dismisses: a stray press beside a question must not answer it.
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: fieldText = question.text || ""
    // A choice dismissed with Escape is no answer: the wizard stays where it was.
    onAnswered: confirmed => answeredWith(kind === "info" ? null
                                          : asksText ? (confirmed ? typedText : null)
                                          : confirmed ? true : declined ? false : null)
}
