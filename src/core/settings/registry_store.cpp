/*
 * Wraps one QSettings object that keeps every value under the "settings/" group, with a trailing
 * character appended on write and dropped on read. The public constructor opens the native
 * per-user store. onFile goes through the private Bare constructor, which leaves m_settings empty,
 * and then sets it to an INI-file store.
 */
#include "core/settings/registry_store.h"

#include "core/memory/numbers.h"

#include <QSettings>

namespace jov {

RegistryStore::RegistryStore(const QString &application)
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Vemar"), application))
{
}

RegistryStore RegistryStore::onFile(const QString &iniPath)
{
    RegistryStore s{Bare{}};
    s.m_settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    return s;
}

RegistryStore::RegistryStore(Bare) {}
RegistryStore::~RegistryStore() = default;
RegistryStore::RegistryStore(RegistryStore &&) noexcept = default;
RegistryStore &RegistryStore::operator=(RegistryStore &&) noexcept = default;

// An empty stored value counts as missing. chop(1) runs either way, so stored "12x" reads "12" and
// a default "unknownx" reads "unknown".
QString RegistryStore::read_registry_value(const QString &name, const QString &defaultAsStored) const
{
    QString v = m_settings->value(QStringLiteral("settings/") + name).toString();
    if (v.isEmpty())
        v = defaultAsStored;
    v.chop(1);
    return v;
}

void RegistryStore::write_registry_value(const QString &name, const QString &valueWithX)
{
    m_settings->setValue(QStringLiteral("settings/") + name, valueWithX.trimmed());
}

int RegistryStore::read_int(const QString &name, int defaultValue) const
{
    // The "x" is appended so that the default survives the chop: 5 becomes "5x" and reads back as
    // "5".
    return int_value(read_registry_value(name, QString::number(defaultValue) + u'x'));
}

void RegistryStore::sync() { m_settings->sync(); }

} // namespace jov
