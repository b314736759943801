// GIO first: its headers use the word `signals`, which Qt's headers define as a macro.
#include <gio/gio.h>

#include "platform/FileMetadata.h"

namespace nb {

QString GioFileMetadata::value(const QString& path, const QString& key) const {
    const QByteArray attribute = "metadata::" + key.toUtf8();
    GFile* file = g_file_new_for_path(path.toUtf8().constData());
    GError* error = nullptr;
    GFileInfo* info = g_file_query_info(file, attribute.constData(), G_FILE_QUERY_INFO_NONE, nullptr, &error);
    QString out;
    if (info && g_file_info_has_attribute(info, attribute.constData())) {
        gchar* text = g_file_info_get_attribute_as_string(info, attribute.constData());
        out = QString::fromUtf8(text);
        g_free(text);
    }
    if (error) g_error_free(error);
    if (info) g_object_unref(info);
    g_object_unref(file);
    return out;
}

}  // namespace nb
