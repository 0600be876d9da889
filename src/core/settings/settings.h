#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace jov {

class RegistryStore;

// The process-wide named integer settings of "setup.ini" (16-bit signed values). A switch is on
// when its value is exactly 1.
class Settings
{
public:
    Settings(); // every key at its default

    int value(const QString &key) const;
    bool on(const QString &key) const { return value(key) == 1; }
    void set(const QString &key, int v);

    // load_settings' "setup.ini" part: every key in the reading order, with the forced values and
    // clamps applied; a missing file or key gives the default.
    void load(const QString &setupIniPath);
    // The whole "setup.ini" file as written (CR LF, the fixed order).
    QByteArray setupIniBytes() const;
    // save_settings: writes "setup.ini" whole; false when it could not be written.
    bool save(const QString &setupIniPath) const;

    static const QStringList &writeOrder();
    static int defaultValue(const QString &key);

private:
    std::map<QString, int> m_values;
};

// Reading one key the way the private-profile read does: section, key, default text.
QString read_profile_string(const QByteArray &iniBytes, const QString &section, const QString &key,
                            const QString &defaultText);

} // namespace jov
