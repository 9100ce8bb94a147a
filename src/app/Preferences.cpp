// SPDX-License-Identifier: GPL-3.0-or-later
#include "Preferences.h"

#include <QSettings>

// One INI file, named here and nowhere else.
#define QIRVAN_PREFERENCES                                                                                             \
    QSettings::IniFormat, QSettings::UserScope, QStringLiteral("qirvan"), QStringLiteral("qirvan")

bool preference(const QString &key, bool byDefault)
{
    const QSettings settings(QIRVAN_PREFERENCES);
    return settings.value(key, byDefault).toBool();
}

void setPreference(const QString &key, bool value)
{
    QSettings settings(QIRVAN_PREFERENCES);
    settings.setValue(key, value);
}

QString textPreference(const QString &key)
{
    const QSettings settings(QIRVAN_PREFERENCES);
    return settings.value(key).toString();
}

void setTextPreference(const QString &key, const QString &value)
{
    QSettings settings(QIRVAN_PREFERENCES);
    settings.setValue(key, value);
}
