// The diagnostic archive written with libzip, in a library of its own that
// the log service loads with the first archive (core/log/diagnostic_log_service),
// so the App library links no libzip.
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <zip.h>

// Writes `entries` (name, bytes) deflated, each readable by its owner only as a
// Unix file; false with `error` set, and no file left, when anything fails.
extern "C" Q_DECL_EXPORT bool vsnWriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries,
                                          QString* error) {
    int zipError = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    if (!archive) {
        *error = QStringLiteral("cannot create the archive (libzip error %1)").arg(zipError);
        return false;
    }
    for (const auto& [name, bytes] : entries) {
        // The buffers outlive zip_close, which is when libzip reads them.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            *error = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, 0100644u << 16);
    }
    if (zip_close(archive) != 0) {
        *error = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        QFile::remove(path);
        return false;
    }
    return true;
}
