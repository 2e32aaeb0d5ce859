// Build tool: writes the application icon in the sizes a desktop's icon theme looks for.
//
//   icons_ui OUT_DIR NAME
//
// The icon is the program's own painted one (the same the windows show); it is written as
// OUT_DIR/<n>x<n>/apps/NAME.png for every size below, the layout of the hicolor icon theme, each
// file replaced only when complete.
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "gui/Images.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: icons_ui OUT_DIR NAME\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        QSaveFile file(path);
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
            !quillo::images::Icon(quillo::images::AppIcon, size).save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "icons_ui: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
