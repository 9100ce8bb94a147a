// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

#include <QFontDatabase>

#include <algorithm>

QStringList installedFamilies(const QStringList &families)
{
    // The system's fonts do not change while the program runs.
    static const QStringList known = QFontDatabase::families();
    QStringList installed;
    for (const QString &family : families) {
        const auto same = [&family](const QString &name) {
            // A family that several foundries make is listed once per foundry: "Name [Foundry]".
            return name.compare(family, Qt::CaseInsensitive) == 0 ||
                   (name.size() > family.size() + 2 && name.startsWith(family, Qt::CaseInsensitive) &&
                    name.mid(family.size(), 2) == QLatin1String(" ["));
        };
        if (std::any_of(known.begin(), known.end(), same))
            installed.append(family);
    }
    return installed.isEmpty() ? families : installed;
}

QFont fontOf(const QStringList &families, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(installedFamilies(families));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont tahomaFont(int pixelSize, bool bold)
{
    return fontOf({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("DejaVu Sans")},
                  pixelSize, bold);
}

QFont narrowTahomaFont(int pixelSize)
{
    return fontOf({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                   QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("DejaVu Sans")},
                  pixelSize);
}
