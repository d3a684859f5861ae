#pragma once
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <QTimer>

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
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, folder] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            mode = dialog->fileMode();
            nameFilters = dialog->nameFilters();
            if (select.isEmpty()) {
                dialog->reject();
            } else {
                dialog->setDirectory(folder);
                QStringList quoted;
                for (const QString& name : select) quoted << '"' + name + '"';
                dialog->selectFile(select.size() == 1 ? select.first() : quoted.join(' '));
                static_cast<QDialog*>(dialog)->accept();  // protected in QFileDialog
            }
            timer->deleteLater();
        });
        timer->start(10);
    }
};
