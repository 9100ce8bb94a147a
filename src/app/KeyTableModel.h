// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyTable.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class Session;

// The session's key table itself, as the configuration grid sees it: no copy, so an edit
// lands in the table the main window reads at the next typed key. It follows the
// session's signals, whoever changed the table. Only value cells (odd columns) can be
// edited here.
class KeyTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit KeyTableModel(Session &session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

  private:
    // The whole table changed (defaults, a file loaded or saved): brings the shown counts
    // up to the table's, keeping the selected cell where it still exists, and repaints
    // every cell.
    void tableReplaced();

    Session &session_;
    int shownColumns_;
    int shownRows_;
};

// Paints the grid's cells: label cells cream, also when selected; value cells in the
// standard way. Its editor writes into the table at every keystroke, like the grid of
// old, so no click elsewhere can lose what was typed.
class KeyTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
};
