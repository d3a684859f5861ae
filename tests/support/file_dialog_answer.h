#pragma once
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <algorithm>

// Answers the dialog the plug-in opens, as a person would, and notes what it offered.
struct DialogAnswer {
    // Empty files to choose from in `folder`; false when one cannot be made.
    static bool makeFiles(const QString& folder, const QStringList& names) {
        for (const QString& name : names) {
            QFile f(folder + '/' + name);
            if (!f.open(QIODevice::WriteOnly)) return false;
        }
        // The dialog of the desktop's platform theme is not scripted here.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        return true;
    }

    QStringList select;  // empty: cancel
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QStringList nameFilters;
    bool seen = false;

    void armFor(const QString& folder) {
        auto* timer = new QTimer;
        // How long the dialog may take to list the folder before the answer gives up and cancels.
        const QDeadlineTimer patience(30000);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, folder, patience] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (!seen) {
                seen = true;
                mode = dialog->fileMode();
                nameFilters = dialog->nameFilters();
                if (!select.isEmpty()) {
                    dialog->setDirectory(folder);
                    QStringList quoted;
                    for (const QString& name : select) quoted << '"' + name + '"';
                    const QString typed = select.size() == 1 ? select.first() : quoted.join(' ');
                    // Typed into the name field, as a person does: selectFile() leaves the field
                    // alone once it has the focus, which it takes at a moment of its own.
                    if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) field->setText(typed);
                    else dialog->selectFile(typed);
                }
            }
            if (select.isEmpty() || patience.hasExpired()) {
                dialog->reject();
                timer->deleteLater();
                return;
            }
            // The dialog lists the folder as its files come in, and may select what it lists: OK is
            // pressed once the choice is the files chosen, else it would refuse with a box of its own.
            const QStringList chosen = dialog->selectedFiles();
            if (chosen.size() != select.size() ||
                !std::all_of(chosen.begin(), chosen.end(), [](const QString& path) { return QFileInfo::exists(path); }))
                return;
            static_cast<QDialog*>(dialog)->accept();  // protected in QFileDialog
            timer->deleteLater();
        });
        timer->start(10);
    }
};
