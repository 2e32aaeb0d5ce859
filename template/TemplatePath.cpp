#include "template/TemplatePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "base/Cp932.h"

namespace quillo {

namespace {
// The template file's extension.
constexpr const char* kExtension = ".TLT";
}  // namespace

std::string UpperCaseName(const std::string& utf8) {
    const QString name = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QString upper;
    upper.reserve(name.size());
    for (const QChar c : name) {
        const QChar u = c.toUpper();
        // A letter whose upper-case form the character set cannot hold stays as it is.
        upper += cp932::FromUtf8(QString(u).toStdString()) ? u : c;
    }
    return upper.toStdString();
}

std::string TemplatePath(const std::string& folder, const std::string& name) {
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
    const std::string wanted = name + kExtension;
    const std::string path = prefix + wanted;
    if (QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path)))) return path;

    const QDir dir(prefix.empty() ? QStringLiteral(".") : QFile::decodeName(QByteArray::fromStdString(prefix)));
    const std::string key = UpperCaseName(wanted);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& entry : entries) {
        const std::string file = QFile::encodeName(entry).toStdString();
        if (UpperCaseName(file) == key) return prefix + file;
    }
    return path;
}

}  // namespace quillo
