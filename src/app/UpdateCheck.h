#pragma once

#include <QString>

// The address of the version file: the product site's, built in. Tests point the
// check at a server of their own; an empty address restores the built-in one.
QString updateCheckUrl();
void setUpdateCheckUrl(const QString &url);
