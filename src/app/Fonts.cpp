// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

QFont fontOf(const QStringList &families, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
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
