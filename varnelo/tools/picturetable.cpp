// Build tool: writes the program's small pictures as a C++ table of
// premultiplied ARGB pixels (builtinpictures.h), so that the start-up paints
// the tool bars' and the tree's pictures without decoding a PNG file each.
//
//   picturetable <output.cpp> <resource folder> <picture.png>...
//
// Each picture is named by its path in the program's resources: its path
// under the resource folder, after ":/" (resources/icons/Save.png is
// ":/icons/Save.png").
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output.cpp> <resource folder> <picture.png>...\n", argv[0]);
        return 2;
    }
    const QDir resources(QFile::decodeName(argv[2]));
    QByteArray arrays;
    QByteArray entries;
    for (int i = 3; i < argc; ++i) {
        const QString file = QFile::decodeName(argv[i]);
        QImageReader reader(file, "png");
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(reader.errorString()));
            return 1;
        }
        const QString name = QStringLiteral(":/") + resources.relativeFilePath(file);
        const QByteArray array = "picture" + QByteArray::number(i - 3);
        arrays += "const quint32 " + array + "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                arrays
                    += (x % 8 == 0 ? "\n    0x" : " 0x") + QByteArray::number(line[x], 16).rightJustified(8, '0') + ',';
        }
        arrays += "\n};\n";
        entries += "    {\"" + name.toUtf8() + "\", " + QByteArray::number(image.width()) + ", "
            + QByteArray::number(image.height()) + ", " + array + "},\n";
    }
    QSaveFile out(QFile::decodeName(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    out.write("// Made by tools/picturetable.cpp from the program's PNG pictures.\n"
              "#include \"builtinpictures.h\"\n\nnamespace {\n\n");
    out.write(arrays);
    out.write("\nconst BuiltInPicture pictures[] = {\n");
    out.write(entries);
    out.write("};\n\n} // namespace\n\n"
              "std::span<const BuiltInPicture> builtInPictures()\n{\n    return pictures;\n}\n");
    if (!out.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
