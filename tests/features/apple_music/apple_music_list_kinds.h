#pragma once
#include <QSize>
#include <QString>
#include <QtTest>
#include <initializer_list>

// A screen test's rows over list page kinds: each kind in the desktop's
// common window and the app's narrowest, in English and in Arabic; columns
// "kind", "language" and "size".
inline void addAppleMusicListKindRows(std::initializer_list<const char*> kinds) {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const char* kind : kinds)
        for (const char* language : {"en", "ar"})
            for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3x%4").arg(kind, language).arg(size.width()).arg(size.height())))
                    << QString(kind) << QString(language) << size;
}
