/*
 * Lets the user pick image files in a modal file dialog that starts in the pictures folder, and
 * returns their paths.
 */
#include "platform/photo_library_plugin.h"
#include "platform/desktop_file_dialog.h"
#include "platform/plugin_registry.h"
#include <QFileDialog>
#include <QStandardPaths>

void PhotoLibraryPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<PhotoLibraryPlugin>());
}

bool PhotoLibraryPlugin::isAvailable() const { return DesktopFileDialog::available(); }

QStringList PhotoLibraryPlugin::imageNameFilters() {
    return {tr("Images (*.jpg *.jpeg *.png *.webp *.gif *.bmp *.heic)")};
}

QStringList PhotoLibraryPlugin::pickImages(int maxCount) {
    if (maxCount <= 0 || !isAvailable()) return {};
    QFileDialog dialog(nullptr, tr("Choose pictures"),
                       QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // For a single picture the dialog itself prevents choosing more.
    dialog.setFileMode(maxCount == 1 ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    dialog.setNameFilters(imageNameFilters());
    DesktopFileDialog::prepareOpen(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    // The dialog has no upper limit of its own, so the surplus is cut here: five chosen with
    // maxCount 3 returns the first three.
    return dialog.selectedFiles().mid(0, maxCount);
}
#include "moc_photo_library_plugin.cpp"
