#include "platform/desktop_file_dialog.h"
#include <QApplication>
#include <QFileDialog>
#include <QWindow>

bool DesktopFileDialog::available() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

void DesktopFileDialog::prepareOpen(QFileDialog& dialog) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    // A native window now, so it can be told whose dialog it is.
    dialog.winId();
    if (QWindow* active = QGuiApplication::focusWindow(); active && dialog.windowHandle())
        dialog.windowHandle()->setTransientParent(active);
}
