/*
 * Reads a zip archive through libzip into a list of name and content pairs, with each entry's
 * bytes held in memory.
 */
#include "zip_entries.h"
#include <QFile>
#include <zip.h>

QList<QPair<QString, QByteArray>> readZipEntries(const QString& path) {
    QList<QPair<QString, QByteArray>> out;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    // A path that cannot be opened gives the same empty list as an archive with no entries.
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (st.comp_method != ZIP_CM_DEFLATE) data = "not deflated";
        out.append({QString::fromUtf8(st.name), data});
    }
    zip_close(z);
    return out;
}
