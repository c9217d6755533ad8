// The local files among dropped data (a file manager's drag).
#pragma once

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace sqlc::app {

// The paths of the dropped files; empty when anything but local files was
// dropped (text, a web address).
inline QStringList droppedFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace sqlc::app
