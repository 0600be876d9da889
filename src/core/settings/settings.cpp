/*
 * Keeps the named 16-bit setup values in a map seeded from kKeys. load reads them from setup.ini
 * in readOrder through a line-by-line profile reader and then forces some values and clamps
 * others. setupIniBytes writes every key in writeOrder, with formatting that depends on the key,
 * and save hands those bytes to write_file_safely.
 */
#include "core/settings/settings.h"

#include "core/files/safe_write.h"
#include "core/memory/numbers.h"

#include <QFile>

#include <algorithm>

namespace jov {

namespace {

// A key name paired with the value it has before any file is read and whenever setup.ini lacks it.
struct Key
{
    const char *name;
    int def;
};

// Every key with its default.
const Key kKeys[] = {
    {"zero", 0},      {"bandplan", 1},   {"option12", 0},  {"option6", 0},   {"option9", 0},
    {"expert", 0},    {"align", 0},      {"loadlast", 0},  {"backena", 1},   {"backupdelay", 5},
    {"vstart", 0},    {"copytags", 0},   {"findoptie0", 0}, {"findoptie1", 0}, {"ffont", 1},
    {"shiftdir", 1},  {"cleartag", 0},   {"model", 0},     {"smart", 1},     {"round", 1},
    {"savenames", 1}, {"synctagsr", 1},  {"synctagst", 1}, {"confirm", 0},   {"delid", 1},
    {"remtags", 0},   {"textra", 0},     {"tabwidth", 0},  {"linkbank", 0},  {"option1", 0},
    {"option2", 0},   {"option3", 0},    {"option4", 0},   {"option5", 0},   {"option7", 0},
    {"option8", 0},   {"option10", 0},   {"option11", 1},  {"vcstat", 0},    {"findoptie2", 0},
    {"qview", 1},     {"vpos", 0},       {"vcm", 0},       {"infob", 1},
};

QStringList keys_of(std::initializer_list<const char *> names)
{
    QStringList l;
    for (const char *n : names)
        l << QString::fromLatin1(n);
    return l;
}

const QStringList &readOrder()
{
    static const QStringList order = keys_of(
        {"model", "smart", "round", "synctagsr", "synctagst", "align", "bandplan", "zero",
         "savenames", "cleartag", "remtags", "delid", "copytags", "shiftdir", "textra", "loadlast",
         "tabwidth", "confirm", "option1", "option2", "option3", "option4", "option5", "option6",
         "option7", "option8", "option9", "option10", "option11", "option12", "vcstat", "expert",
         "linkbank", "backupdelay", "backena", "findoptie0", "findoptie1", "findoptie2", "qview",
         "vstart", "vpos", "vcm", "infob", "ffont"});
    return order;
}

// Rounds with round_half_even, then holds the result in -32768..32767, so 40000 is read as 32767.
int to_int16(double v)
{
    return std::clamp(round_half_even(v), -32768, 32767);
}

} // namespace

const QStringList &Settings::writeOrder()
{
    static const QStringList order = keys_of(
        {"ffont", "model", "smart", "round", "zero", "bandplan", "savenames", "cleartag",
         "synctagsr", "synctagst", "remtags", "copytags", "shiftdir", "confirm", "delid", "textra",
         "loadlast", "tabwidth", "linkbank", "option1", "option2", "option3", "option4", "option5",
         "option6", "option7", "option8", "option9", "option10", "option11", "option12", "vcstat",
         "align", "expert", "backupdelay", "backena", "findoptie0", "findoptie1", "findoptie2",
         "qview", "vstart", "vpos", "infob", "vcm"});
    return order;
}

// Linear search over kKeys; an unknown key gives 0, the same value that value() returns for a key
// not in the map.
int Settings::defaultValue(const QString &key)
{
    for (const Key &k : kKeys)
        if (key == QLatin1String(k.name))
            return k.def;
    return 0;
}

Settings::Settings()
{
    for (const Key &k : kKeys)
        m_values[QString::fromLatin1(k.name)] = k.def;
}

int Settings::value(const QString &key) const
{
    // find is used rather than operator[], so reading an unknown key does not insert it into the
    // map.
    const auto it = m_values.find(key);
    return it == m_values.end() ? 0 : it->second;
}

// Clamps to the 16-bit range; a key not listed in kKeys is added to the map.
void Settings::set(const QString &key, int v) { m_values[key] = std::clamp(v, -32768, 32767); }

// Scans the whole text once. A header turns inSection on only when its name, between "[" and the
// first "]", matches case-insensitively, so any later header of another section ends the match.
// The first matching key line wins. A present key with an empty value returns empty text, not the
// default.
QString read_profile_string(const QByteArray &iniBytes, const QString &section, const QString &key,
                            const QString &defaultText)
{
    bool inSection = false;
    for (QByteArray raw : iniBytes.split('\n')) {
        // CR bytes are removed so that CR LF files split cleanly on LF; bytes are decoded as
        // Latin-1.
        const QString l = QString::fromLatin1(raw.replace('\r', QByteArray())).trimmed();
        if (l.startsWith(u'[')) {
            const qsizetype close = l.indexOf(u']');
            // A header with no "]" gives close -1, so it turns the section off.
            inSection = close > 0 && l.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = l.indexOf(u'=');
        // eq <= 0 skips lines without "=" as well as lines starting with "=", which have no key
        // name.
        if (eq <= 0 || l.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString v = l.mid(eq + 1).trimmed();
        // One pair of matching surrounding quotes is removed: "abc" in double quotes becomes abc.
        // A lone quote character stays, because the size must be at least 2.
        if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
            v = v.mid(1, v.size() - 2);
        return v.left(255);
    }
    return defaultText;
}

// If the file cannot be opened, bytes stays empty and every key reads its default text.
void Settings::load(const QString &setupIniPath)
{
    QByteArray bytes;
    QFile f(setupIniPath);
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    const QString section = QStringLiteral("setup");
    for (const QString &key : readOrder()) {
        const QString text = read_profile_string(bytes, section, key, QString::number(defaultValue(key)));
        // Writes the map directly, bypassing set's clamp, because to_int16 has already clamped the
        // value.
        m_values[key] = to_int16(num_value(text));
    }
    set(QStringLiteral("smart"), 0);
    set(QStringLiteral("shiftdir"), 1);
    set(QStringLiteral("option2"), 0);
    set(QStringLiteral("option7"), 0);
    set(QStringLiteral("infob"), 0);
    set(QStringLiteral("remtags"), 0); // the bank names start from their defaults every run
    set(QStringLiteral("backupdelay"), std::clamp(value(QStringLiteral("backupdelay")), 1, 99));
    // An align value outside 0..2 is reset to 0, for example 3 becomes 0.
    const int align = value(QStringLiteral("align"));
    if (align < 0 || align > 2)
        set(QStringLiteral("align"), 0);
}

// A negative bandplan is written as 0. backupdelay is written as its number. A model or align
// value outside 0..2 is left out, so the next load gives its default. Every other key is written
// as 1 only when it is exactly 1, so option11=5 is saved as 0. A fixed [cputune] section with
// empty val2 and val3 ends the file.
QByteArray Settings::setupIniBytes() const
{
    QByteArray out("[setup]\r\n");
    for (const QString &key : writeOrder()) {
        const int v = value(key);
        QString text;
        if (key == u"bandplan")
            text = QString::number(std::max(v, 0));
        else if (key == u"backupdelay")
            text = QString::number(v);
        else if (key == u"model" || key == u"align") {
            if (v < 0 || v > 2)
                continue;
            text = QString::number(v);
        } else
            text = v == 1 ? QStringLiteral("1") : QStringLiteral("0");
        out += (key + u'=' + text).toLatin1() + "\r\n";
    }
    out += "[cputune]\r\nval2=\r\nval3=\r\n";
    return out;
}

bool Settings::save(const QString &setupIniPath) const
{
    return write_file_safely(setupIniPath, setupIniBytes(), nullptr, nullptr);
}

} // namespace jov
