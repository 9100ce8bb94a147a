// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuggestionListAccessible.h"

#include "SuggestionList.h"

namespace {

// Exposes a suggestion list to accessibility clients as a parent interface with one child per
// word. The children hold only the parent and an index, so text, state and place are read from the
// widget at each query. The parent makes them on demand, keeps their Qt ids and deletes them when
// the words change or it is destroyed itself. A change of highlight enters through currentChanged
// and leaves as accessibility events, compared against the words and index remembered from the
// last one.
class SuggestionItemAccessible : public QAccessibleInterface {
  public:
    SuggestionItemAccessible(SuggestionListAccessible *list, int index) : list_(list), index_(index) {}

    // False once the widget is gone or the list has shrunk: index 4 is invalid with 3 words. The
    // other queries test this before they read a word.
    bool isValid() const override { return list_->list() && index_ < list_->list()->words().size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return list_->window(); }
    QAccessibleInterface *parent() const override { return list_; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        const QString word = list_->list()->words().value(index_);
        return list_->list()->isLatin(index_) ? word + QStringLiteral(", gardé en lettres latines") : word;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const SuggestionList *list = list_->list();
        s.selectable = true;
        s.focusable = true;
        s.selected = isValid() && list->current() == index_;
        // selected already implies a live list, so the pointer needs no test of its own here.
        s.focused = s.selected && list->isVisible();
        s.invisible = !list || !list->isVisible();
        return s;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const SuggestionList *list = list_->list();
        const QRect word = list->wordRect(index_);
        return QRect(list->mapToGlobal(word.topLeft()), word.size());
    }

  private:
    SuggestionListAccessible *list_;
    int index_;
};

} // namespace

// The words and highlight at creation are the baseline for the first highlightMoved: made at 0,
// then moved to 2, it reports item 0 as unselected.
SuggestionListAccessible::SuggestionListAccessible(SuggestionList *list)
    : QAccessibleWidget(list, QAccessible::List), words_(list->words()),
      current_(words_.isEmpty() ? -1 : list->current())
{
    QObject::connect(list, &SuggestionList::currentChanged, list, [this](int current) { highlightMoved(current); });
}

SuggestionListAccessible::~SuggestionListAccessible()
{
    forgetItems();
}

SuggestionList *SuggestionListAccessible::list() const
{
    // Null once the widget is destroyed, since object() then returns null.
    return static_cast<SuggestionList *>(object());
}

QString SuggestionListAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return QStringLiteral("Suggestions de mots");
    case QAccessible::Description: // the items say the words; the foot, what the keys do
        return list() ? list()->hintText() : QString();
    default:
        return QAccessibleWidget::text(t);
    }
}

int SuggestionListAccessible::childCount() const
{
    return list() ? int(list()->words().size()) : 0;
}

QAccessibleInterface *SuggestionListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Ids are stored in index order, so gaps are filled first: child(2) on an empty cache
    // registers items 0, 1 and 2.
    while (items_.size() <= index)
        items_.append(QAccessible::registerAccessibleInterface(
            new SuggestionItemAccessible(const_cast<SuggestionListAccessible *>(this), int(items_.size()))));
    return QAccessible::accessibleInterface(items_[index]);
}

int SuggestionListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Looks only among items already made, and makes none.
    for (int i = 0; i < items_.size(); ++i)
        if (QAccessible::accessibleInterface(items_[i]) == child)
            return i;
    return -1;
}

QAccessibleInterface *SuggestionListAccessible::focusChild() const
{
    return list() && list()->isVisible() ? child(list()->current()) : nullptr;
}

void SuggestionListAccessible::forgetItems() const
{
    // Qt owns registered interfaces: this deletes each item as well as its id, so pointers child()
    // gave out earlier must not be used afterwards.
    for (QAccessible::Id id : std::as_const(items_))
        QAccessible::deleteAccessibleInterface(id);
    items_.clear();
}

void SuggestionListAccessible::highlightMoved(int current)
{
    SuggestionList *l = list();
    if (l->words() != words_) {
        // New words: new items, and the list says its children changed.
        words_ = l->words();
        forgetItems();
        // The old index means nothing among the new words; with -1, child() gives null and no
        // unselected event goes out.
        current_ = -1;
        QAccessibleEvent reorder(l, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
    // Both kinds of event: some bridges pass on the one, some the other.
    QAccessible::State selectedChanged;
    // Marks which state bit changed, not its new value; that comes from the item's state().
    selectedChanged.selected = true;
    if (QAccessibleInterface *before = current_ != current ? child(current_) : nullptr) {
        QAccessibleStateChangeEvent unselected(before, selectedChanged);
        QAccessible::updateAccessibility(&unselected);
    }
    current_ = current;
    // Null for -1 or an index past the end: nothing is highlighted, so only the unselected event
    // was sent.
    QAccessibleInterface *item = child(current);
    if (!item)
        return;
    QAccessibleStateChangeEvent nowSelected(item, selectedChanged);
    QAccessible::updateAccessibility(&nowSelected);
    QAccessibleEvent selection(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&selection);
    QAccessibleEvent selected(item, QAccessible::Selection);
    QAccessible::updateAccessibility(&selected);
    // A hidden list claims no focus, in step with focusChild() and the items' focused state.
    if (l->isVisible()) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}
