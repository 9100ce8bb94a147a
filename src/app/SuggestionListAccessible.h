// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QList>

class SuggestionList;

// The word suggestions as screen readers see them: a list, "Suggestions de mots", of its
// words as list items, the highlighted one selected. As the highlight moves (Shift+Tab),
// the item under it announces focus and selection.
class SuggestionListAccessible : public QAccessibleWidget {
  public:
    explicit SuggestionListAccessible(SuggestionList *list);
    ~SuggestionListAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override;

    SuggestionList *list() const;

  private:
    void highlightMoved(int current);
    void forgetItems() const;

    // One item interface a word, made when first asked for, registered with Qt.
    mutable QList<QAccessible::Id> items_;
    QStringList words_; // the words the items were made for
    int current_ = -1;  // the item last said to be selected
};
