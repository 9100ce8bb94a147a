// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessible.h"

#include "Picture.h"
#include "SuggestionList.h"
#include "SuggestionListAccessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QFocusFrame>

namespace {

const char switchFace[] = "qirvanSwitchFace"; // true: the checked face, false: the other
const char linkName[] = "qirvanLinkName";     // set on a picture that reads as a link

bool isHiddenSwitchFace(const QObject *o)
{
    const auto *w = qobject_cast<const QWidget *>(o);
    return w && w->property(switchFace).isValid() && w->isHidden();
}

QList<QWidget *> shownChildren(QWidget *parent)
{
    QList<QWidget *> children;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && !qobject_cast<QFocusFrame *>(w) && !isHiddenSwitchFace(w))
            children << w;
    }
    return children;
}

// The parent of a switch: its children without the hidden face.
class SwitchParentAccessible : public QAccessibleWidget {
  public:
    explicit SwitchParentAccessible(QWidget *w) : QAccessibleWidget(w) {}
    int childCount() const override { return int(shownChildren(widget()).size()); }
    QAccessibleInterface *child(int index) const override
    {
        return QAccessible::queryAccessibleInterface(shownChildren(widget()).value(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(shownChildren(widget()).indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }
};

class SwitchFaceAccessible : public QAccessibleWidget {
  public:
    explicit SwitchFaceAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::CheckBox) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = widget()->property(switchFace).toBool();
        return s;
    }
    QStringList actionNames() const override
    {
        return widget()->isEnabled() ? QStringList{toggleAction()} : QStringList{};
    }
    void doAction(const QString &action) override
    {
        if (action == toggleAction() && widget()->isEnabled())
            static_cast<QAbstractButton *>(widget())->click();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

class PictureLinkAccessible : public QAccessibleWidget {
  public:
    explicit PictureLinkAccessible(Picture *w) : QAccessibleWidget(w, QAccessible::Link) {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            emit static_cast<Picture *>(widget())->clicked();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (auto *list = qobject_cast<SuggestionList *>(w))
        return new SuggestionListAccessible(list);
    if (w->property(switchFace).isValid() && qobject_cast<SwitchFaceButton *>(w))
        return new SwitchFaceAccessible(w);
    if (auto *picture = qobject_cast<Picture *>(w); picture && picture->property(linkName).isValid())
        return new PictureLinkAccessible(picture);
    for (const QObject *o : w->children())
        if (o->isWidgetType() && o->property(switchFace).isValid())
            return new SwitchParentAccessible(w);
    return nullptr;
}

// Drops what Qt made of the widget before it was marked (building or naming a widget may
// already tell screen readers about it), so the factory is asked again.
void forgetInterface(QWidget *w)
{
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(factory); // Qt keeps one copy of a factory
}

void markAsSwitchFace(SwitchFaceButton *button, bool checked)
{
    button->setProperty(switchFace, checked);
    forgetInterface(button);
    if (QWidget *parent = button->parentWidget())
        forgetInterface(parent);
}

void markAsLink(QWidget *picture, const QString &name)
{
    picture->setProperty(linkName, name);
    picture->setAccessibleName(name);
    forgetInterface(picture);
}

QString keyAccessibleName(const QString &name, const QString &latinKeys)
{
    if (latinKeys.isEmpty())
        return name;
    QString keys;
    for (qsizetype i = 0; i < latinKeys.size(); ++i) {
        if (i > 0)
            keys += i + 1 == latinKeys.size() ? QStringLiteral(" et ") : QStringLiteral(", ");
        keys += latinKeys[i];
    }
    return name + (latinKeys.size() == 1 ? QStringLiteral(", touche ") : QStringLiteral(", touches ")) + keys;
}
