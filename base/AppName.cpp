/*
 * Returns the executable's name without its last suffix, so a file named Quillo.bin gives
 * "Quillo".
 */
#include "base/AppName.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quillo {

QString ApplicationName() {
    if (QCoreApplication::instance()) {
        const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!base.isEmpty()) return base;
    }
    return QStringLiteral("Quillo");
}

}  // namespace quillo
