// Empty-cell pass, nested tables and picture files of the text-based writers.
#include "export/writers/CellTableWriter.h"

#include <sys/stat.h>

#include <cerrno>

namespace sqlc::writers {

void CellTableWriter::writeTable(exports::AtomicFile* out) { shrinkEmptyCells(); }

void CellTableWriter::writeStyleSheet(exports::AtomicFile* out) {}

void CellTableWriter::shrinkEmptyCells() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < colCount(); ++c) {
            const CacheItem& cell = itemAt(c, r);
            if ((cell.dataKind == kDataNone || cell.dataKind == kDataText) && !cell.hasData()) {
                exports::ExportCellStyle style = styleOf(cell);
                style.fontSize = 1;
                applyStyle(c, r, style);
            }
        }
    }
}

void CellTableWriter::setNestedCache(int col, int row, std::shared_ptr<NestedCellCache> cache) {
    checkCell(col, row);
    itemAt(col, row).hasCache = cache != nullptr;
    if (cache) {
        nested_[{col, row}] = std::move(cache);
    } else {
        nested_.erase({col, row});
    }
}

NestedCellCache* CellTableWriter::nestedCache(int col, int row) const {
    auto it = nested_.find({col, row});
    return it == nested_.end() ? nullptr : it->second.get();
}

void CellTableWriter::setTableSize(int colCount, int rowCount, bool gridLines) {
    CellTableProvider::setTableSize(colCount, rowCount, gridLines);
    nested_.clear();
}

std::string CellTableWriter::writePictureFile(const CacheItem& item) const {
    const PicturePackage picture = unpackPicture(dataOf(item));
    const size_t slash = picture.fileName.rfind('/');
    if (slash != std::string::npos) {
        const std::string folder = picture.fileName.substr(0, slash);
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot create folder \"" + folder + "\"");
        }
    }
    exports::AtomicFile file(picture.fileName);
    file.write(picture.bytes);
    file.commit();

    const std::string output = diskFileName();
    const size_t outSlash = output.rfind('/');
    const std::string folder = outSlash == std::string::npos ? "" : output.substr(0, outSlash + 1);
    if (picture.fileName.compare(0, folder.size(), folder) == 0) {
        return picture.fileName.substr(folder.size());
    }
    return picture.fileName;
}

}  // namespace sqlc::writers
