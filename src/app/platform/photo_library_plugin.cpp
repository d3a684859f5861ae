#include "platform/photo_library_plugin.h"
#include "platform/plugin_registry.h"
#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>
#include <QWindow>

void PhotoLibraryPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<PhotoLibraryPlugin>());
}

bool PhotoLibraryPlugin::isAvailable() const { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

QStringList PhotoLibraryPlugin::imageNameFilters() {
    return {tr("Images (*.jpg *.jpeg *.png *.webp *.gif *.bmp *.heic)")};
}

QStringList PhotoLibraryPlugin::pickImages(int maxCount) {
    if (maxCount <= 0 || !isAvailable()) return {};
    QFileDialog dialog(nullptr, tr("Choose pictures"),
                       QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog.setFileMode(maxCount == 1 ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    dialog.setNameFilters(imageNameFilters());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Above the app's window, which is not a widget.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.winId();
    if (QWindow* active = QGuiApplication::focusWindow(); active && dialog.windowHandle())
        dialog.windowHandle()->setTransientParent(active);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().mid(0, maxCount);
}
