// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

// The window an object belongs to: its own for a widget, its nearest widget's for any
// other object (a timer, an action).
inline const QWidget *windowOf(const QObject *object)
{
    for (; object; object = object->parent())
        if (const auto *widget = qobject_cast<const QWidget *>(object))
            return widget->window();
    return nullptr;
}

// A window's control by its object name and type. The other windows, children of the
// main window, reuse some names (Memo1, Image4): only the window's own controls count.
// No such control ends the test with the name in its failure.
template <typename T = QWidget> T *control(const QWidget *window, const char *objectName)
{
    for (T *found : window->findChildren<T *>(QLatin1String(objectName)))
        if (windowOf(found) == window)
            return found;
    throw std::runtime_error(std::string("no control named ") + objectName + " in " +
                             window->objectName().toStdString());
}

// The main window's on-screen key number n (1 to 91).
inline QAbstractButton *onScreenKey(const QWidget *mainWindow, int n)
{
    return control<QAbstractButton>(mainWindow, ("SpeedButton" + std::to_string(n)).c_str());
}
