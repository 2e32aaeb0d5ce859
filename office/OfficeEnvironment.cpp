/*
 * Builds the environment every office suite child gets. A locale check falls back to
 * LC_ALL=C.UTF-8. A fonts.conf written into the profile folder includes the inherited
 * configuration and appends the compiled-in aliases. A private TMPDIR goes under the same folder.
 * OfficeEnvironment copies `base` and inserts only these overrides, and FileUrl separately
 * percent-encodes a path byte by byte.
 */
#include "office/OfficeEnvironment.h"

#include <QDir>
#include <QFile>

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "base/FileNames.h"
#include "base/FontAliases.h"

namespace quillo {

namespace {

constexpr char kUsableLocale[] = "C.UTF-8";

// Probes the name for every category with newlocale; `utf8` is written only when the locale
// exists, and the locale is freed before returning.
bool LocaleExists(const std::string& name, bool& utf8) {
    locale_t loc = ::newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!loc) return false;
    utf8 = std::strcmp(::nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
    ::freelocale(loc);
    return true;
}

QString XmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

// The configuration the child would read without ours.
QString InheritedFontConfig(const QProcessEnvironment& base, const QString& own) {
    const QString file = base.value(QStringLiteral("FONTCONFIG_FILE"));
    // Only an absolute file other than our own is inherited, since including our own fonts.conf
    // would make it include itself; relative values fall through.
    if (!file.isEmpty() && file.startsWith(QLatin1Char('/')) && file != own) return file;
    const QString path = base.value(QStringLiteral("FONTCONFIG_PATH"));
    if (!path.isEmpty() && path.startsWith(QLatin1Char('/'))) return path + QStringLiteral("/fonts.conf");
    return QStringLiteral("/etc/fonts/fonts.conf");
}

// The alias elements of the compiled-in alias file (what lies inside its <fontconfig>).
QByteArray AliasElements() {
    const QByteArray conf(FontAliasesConf());
    const qsizetype open = conf.indexOf("<fontconfig>");
    const qsizetype close = conf.lastIndexOf("</fontconfig>");
    if (open < 0 || close < open) return {};
    // 12 is the length of "<fontconfig>", so the slice starts right after the opening tag and
    // stops before the last closing tag; a missing or misordered tag yields no aliases.
    return conf.mid(open + 12, close - open - 12);
}

// Writes folder/fonts.conf when it differs from what is there; its path, or empty on failure.
QString WriteFontConfig(const QProcessEnvironment& base, const QString& folder) {
    const QString own = folder + QStringLiteral("/fonts.conf");
    // ignore_missing keeps fontconfig going when the inherited file does not exist.
    const QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                            "<fontconfig>\n  <include ignore_missing=\"yes\">" +
                            XmlEscaped(InheritedFontConfig(base, own)).toUtf8() + "</include>\n" + AliasElements() +
                            "</fontconfig>\n";
    QFile in(own);
    // An identical file is left untouched, so repeated runs do not rewrite it.
    if (in.open(QIODevice::ReadOnly) && in.readAll() == text) return own;
    in.close();
    QFile out(own + QStringLiteral(".tmp"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size()) return {};
    out.close();
    // The text goes to a .tmp file first, so a failed write never leaves a half file under the
    // real name; QFile::rename does not replace an existing file, hence the remove.
    QFile::remove(own);
    return QFile::rename(out.fileName(), own) ? own : QString();
}

}  // namespace

bool UsableUtf8Locale(const QProcessEnvironment& env) {
    auto value = [&](const QString& key) { return env.value(key).toStdString(); };
    std::string ctype = value(QStringLiteral("LC_ALL"));
    bool utf8 = false;
    // LC_ALL overrides every category, so when set only it is checked.
    if (!ctype.empty()) return LocaleExists(ctype, utf8) && utf8;
    // Without LC_ALL every category is named by its own variable or by LANG: each must exist.
    for (const QString& key : env.keys()) {
        if (!key.startsWith(QLatin1String("LC_")) && key != QLatin1String("LANG")) continue;
        const std::string name = value(key);
        bool u = false;
        if (!name.empty() && !LocaleExists(name, u)) return false;
    }
    ctype = value(QStringLiteral("LC_CTYPE"));
    if (ctype.empty()) ctype = value(QStringLiteral("LANG"));
    // LC_CTYPE, else LANG, decides the character set; e.g. LANG=ja_JP.UTF-8 on a machine without
    // that locale already fails the loop above.
    return !ctype.empty() && LocaleExists(ctype, utf8) && utf8;
}

QProcessEnvironment OfficeEnvironment(const QProcessEnvironment& base, const QString& folder, FontNames fonts) {
    QProcessEnvironment env = base;
    bool utf8 = false;
    // The fallback is set only if C.UTF-8 itself exists; otherwise the inherited locale stays.
    if (!UsableUtf8Locale(base) && LocaleExists(kUsableLocale, utf8)) env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(kUsableLocale));
    if (fonts == FontNames::Kept) {
        const QString config = WriteFontConfig(base, folder);
        if (!config.isEmpty()) env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    }
    // The suite's own temporary files (its lock files, its pipe) go with its profile folder,
    // which the program removes, instead of staying in the shared temporary folder.
    const QString tmp = folder + QStringLiteral("/tmp");
    if (QDir().mkpath(tmp)) {
        // Owner-only access; when the folder cannot be made, TMPDIR stays as inherited.
        QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("TMPDIR"), tmp);
    }
    return env;
}

QString FileUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    QString url = QStringLiteral("file://");
    for (const char ch : AbsolutePath(path)) {
        const auto b = static_cast<unsigned char>(ch);
        // Every other byte, each byte of a multibyte UTF-8 character included, becomes %XY; e.g. a
        // space (0x20) gives hex[2], hex[0], so "%20".
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~' || b == '/') {
            url += QLatin1Char(static_cast<char>(b));
        } else {
            url += QLatin1Char('%');
            url += QLatin1Char(hex[b >> 4]);
            url += QLatin1Char(hex[b & 0xF]);
        }
    }
    return url;
}

}  // namespace quillo
