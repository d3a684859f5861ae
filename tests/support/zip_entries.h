#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Entry names and contents of a zip file, in archive order; an entry that is
// not deflated reads "not deflated" (the app deflates every entry).
QList<QPair<QString, QByteArray>> readZipEntries(const QString& path);
