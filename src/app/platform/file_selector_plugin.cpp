#include "platform/file_selector_plugin.h"
#include "platform/desktop_file_dialog.h"
#include "platform/plugin_registry.h"
#include <QCoroSignal>
#include <QFileDialog>
#include <QStandardPaths>

void FileSelectorPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<FileSelectorPlugin>());
}

bool FileSelectorPlugin::isAvailable() const { return DesktopFileDialog::available(); }

namespace {
// The dialog goes with the wait for it, but never from inside its own signal.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
}  // namespace

QCoro::Task<QString> FileSelectorPlugin::openFile(QString title, QStringList nameFilters) {
    if (!isAvailable()) co_return QString();
    const std::unique_ptr<QFileDialog, DeleteLater> dialog(
        new QFileDialog(nullptr, title, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!nameFilters.isEmpty()) dialog->setNameFilters(nameFilters);
    DesktopFileDialog::prepareOpen(*dialog);
    // show(), not open(): open() would make it modal to a parent widget it does not have.
    dialog->show();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);
    if (result != QDialog::Accepted) co_return QString();
    co_return dialog->selectedFiles().value(0);
}
#include "moc_file_selector_plugin.cpp"
