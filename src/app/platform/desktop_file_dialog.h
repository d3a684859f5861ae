#pragma once

class QFileDialog;

// What the file-picking plugins share about the desktop's file dialog.
namespace DesktopFileDialog {
// Only a widgets application can show one.
bool available();
// An open dialog, modal above the app's window (which is not a widget). The
// caller sets its file mode and filters and shows it.
void prepareOpen(QFileDialog& dialog);
}  // namespace DesktopFileDialog
