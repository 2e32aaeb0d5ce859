#include "base/SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>

#include <limits>

#include "base/AppName.h"

namespace quillo {

namespace {

// The per-user INI file $XDG_CONFIG_HOME/Vantorel/<application>.conf (the path of the native
// per-user settings of organisation "Vantorel"; IniFormat alone would name it ".ini").
// A fresh QSettings per call: nothing is cached between calls, and sync() picks up what another
// process wrote since.
QSettings OpenStore() {
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Vantorel/") + ApplicationName() + QStringLiteral(".conf");
    return QSettings(file, QSettings::IniFormat);
}

int g_writeFailures = 0;

// Puts the written value on disk and counts a failure.
void Commit(QSettings& s) {
    s.sync();
    if (s.status() != QSettings::NoError) ++g_writeFailures;
}

QString Key(const std::string& section, const std::string& name) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

}  // namespace

int32_t SettingsStore::ReadInt(const std::string& section, const std::string& name, int32_t def) {
    QSettings s = OpenStore();
    s.sync();
    const QVariant v = s.value(Key(section, name));
    if (!v.isValid()) return def;
    // The INI file holds text; only a whole decimal number within 32 bits counts as an integer.
    qlonglong n = 0;
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::QString: n = v.toString().trimmed().toLongLong(&ok, 10); break;
    case QMetaType::QByteArray: n = v.toByteArray().trimmed().toLongLong(&ok, 10); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: n = v.toLongLong(&ok); break;
    default: return def;  // lists, sizes, rectangles ...: wrong type
    }
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return def;
    return static_cast<int32_t>(n);
}

void SettingsStore::WriteInt(const std::string& section, const std::string& name, int32_t value) {
    QSettings s = OpenStore();
    s.setValue(Key(section, name), static_cast<int>(value));
    Commit(s);
}

std::string SettingsStore::ReadString(const std::string& section, const std::string& name, const std::string& def) {
    QSettings s = OpenStore();
    s.sync();
    const QVariant v = s.value(Key(section, name));
    if (!v.isValid()) return def;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().toStdString();
    case QMetaType::QByteArray: return v.toByteArray().toStdString();
    default: return def;  // an unquoted comma list or a typed @Variant: not a string value
    }
}

void SettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value) {
    QSettings s = OpenStore();
    s.setValue(Key(section, name), QString::fromStdString(value));
    Commit(s);
}

int SettingsStore::WriteFailures() { return g_writeFailures; }

}  // namespace quillo
