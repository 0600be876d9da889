#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace jov {

// The program's "registry": QSettings with organisation "Vemar", application "JOV433", group
// "settings" (the native store: the registry on Windows, a conf file elsewhere). Every value is
// stored as text followed by "x"; reading drops the last character.
class RegistryStore
{
public:
    // application: "JOV433" for the main program; the import window uses "DEzorevo".
    explicit RegistryStore(const QString &application = QStringLiteral("JOV433"));
    // A store on an explicit INI file (tests and portable use).
    static RegistryStore onFile(const QString &iniPath);
    ~RegistryStore();
    RegistryStore(RegistryStore &&) noexcept;
    RegistryStore &operator=(RegistryStore &&) noexcept;

    // read_registry_value: the stored text without its last character; when the value is missing
    // or empty, the default (given as stored, with its "x") without its last character.
    QString read_registry_value(const QString &name, const QString &defaultAsStored) const;
    // write_registry_value: the caller passes the text with the "x" already appended; leading and
    // trailing blanks are removed.
    void write_registry_value(const QString &name, const QString &valueWithX);

    // Convenience: read a number (lenient) / write a value with the "x" appended.
    int read_int(const QString &name, int defaultValue) const;
    void write_text(const QString &name, const QString &value) { write_registry_value(name, value + u'x'); }
    void sync();

private:
    struct Bare {};
    explicit RegistryStore(Bare);
    std::unique_ptr<QSettings> m_settings;
};

} // namespace jov
