#pragma once
// A whole file written or read in one call, for tests that set up folders and look at them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace quillo::test {

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Empty when the file cannot be read.
inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace quillo::test
