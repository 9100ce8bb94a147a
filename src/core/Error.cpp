// SPDX-License-Identifier: GPL-3.0-or-later
#include "Error.h"

namespace qirvan {

std::u16string errorBoxText(const std::u16string &message)
{
    if (!message.empty() && message.back() > u'.')
        return message + u'.';
    return message;
}

} // namespace qirvan
