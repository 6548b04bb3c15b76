// Makes the program's icon from its own circle rasteriser: a PNG for each size, and the
// Windows icon file with the desktop's sizes:
//   build/tools/app_icon packaging/icons
// The same build writes the same bytes on every run.
#include "AppIcon.h"
#include "IcoFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdio>

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// The icon's picture as PNG bytes, with its transparency.
QByteArray Png(int size, const std::vector<std::uint32_t>& pixels) {
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), size, size,
                       qsizetype{size} * qsizetype{sizeof(std::uint32_t)}, QImage::Format_ARGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "%s: cannot make the folder\n", argv[1]);
        return 1;
    }
    std::vector<IcoPicture> pictures;
    for (int size : AppIconSizes) {
        IcoPicture picture{size, DrawAppIcon(size), {}};
        const QByteArray png = Png(size, picture.pixels);
        const QString path = folder.filePath(QString("%1.png").arg(size));
        if (png.isEmpty() || !Write(path, png)) {
            std::fprintf(stderr, "%s: not written\n", qPrintable(path));
            return 1;
        }
        std::printf("%s: %d x %d, %lld bytes\n", qPrintable(path), size, size,
                    static_cast<long long>(png.size()));
        if (std::find(WindowsIconSizes.begin(), WindowsIconSizes.end(), size) ==
            WindowsIconSizes.end())
            continue;
        // Windows takes PNG bytes for the largest picture; the smaller ones stay bitmaps,
        // which every version of it reads.
        if (size == WindowsIconSizes.back()) picture.png.assign(png.begin(), png.end());
        pictures.push_back(std::move(picture));
    }
    const std::vector<std::uint8_t> ico = IcoFileBytes(pictures);
    const QString path = folder.filePath("de.zelkamor.schallwandel.ico");
    if (!Write(path,
               QByteArray(reinterpret_cast<const char*>(ico.data()), qsizetype(ico.size())))) {
        std::fprintf(stderr, "%s: not written\n", qPrintable(path));
        return 1;
    }
    std::printf("%s: %zu pictures, %zu bytes\n", qPrintable(path), pictures.size(), ico.size());
    return 0;
}
