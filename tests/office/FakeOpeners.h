#pragma once
// Stand-ins for the desktop's folder openers: small scripts in a folder of their own, each of
// which writes its name and arguments as one line to a shared log ("name|arg|arg…", so that an
// argument with blanks shows as one) and ends with a chosen status.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/FileBytes.h"

namespace quillo::test {

class FakeOpeners {
public:
    // Puts an opener named `name` in the folder; it exits with `status`. Returns its path.
    QString Add(const QString& name, int status) {
        const QString path = dir_.filePath(name);
        WriteFile(path, QStringLiteral("#!/bin/sh\n{ printf '%1'; printf '|%s' \"$@\"; echo; } >> '%2'\nexit %3\n")
                            .arg(name, LogPath())
                            .arg(status)
                            .toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Where no opener is.
    QString Missing() const { return dir_.filePath(QStringLiteral("missing")); }
    QString Folder() const { return dir_.path(); }
    // "name|arguments…", one line per run, in the order run.
    QStringList Runs() const {
        return QString::fromUtf8(ReadFile(LogPath())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString LogPath() const { return dir_.filePath(QStringLiteral("runs.log")); }

    QTemporaryDir dir_;
};

}  // namespace quillo::test
