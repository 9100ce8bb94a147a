// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyTableModel.h"

#include "Session.h"
#include "Utf8.h"

#include <QLineEdit>
#include <QPainter>

namespace {

const QColor labelCream(255, 251, 240);

// A cell is 40 pixels wide: a few characters show. A cell may hold millions (a keyboard
// file can say so), and shaping all of them at every paint would stop the program.
constexpr std::size_t shownUnits = 32;
// Longer cells are shown by their head and not edited in the grid: an editor holding the
// head would write it back over the whole cell.
constexpr std::size_t editableUnits = 4096;

QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

KeyTableModel::KeyTableModel(Session &session, QObject *parent)
    : QAbstractTableModel(parent), session_(session), shownColumns_(session.keyTable().columnCount()),
      shownRows_(session.keyTable().rowCount())
{
    connect(&session, &Session::keyTableReplaced, this, &KeyTableModel::tableReplaced);
    connect(&session, &Session::cellChanged, this, [this](int column, int row) {
        if (column < shownColumns_ && row < shownRows_)
            emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole, Qt::EditRole});
    });
}

int KeyTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

int KeyTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shownColumns_;
}

QVariant KeyTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const std::u16string_view cell = session_.keyTable().cell(index.column(), index.row());
    if (role == Qt::DisplayRole)
        return toQString(qirvan::textHead(cell, shownUnits));
    if (role == Qt::EditRole)
        return toQString(qirvan::textHead(cell, editableUnits));
    return {};
}

bool KeyTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    session_.setCell(index.column(), index.row(), value.toString()); // the session's signal repaints the cell
    return true;
}

Qt::ItemFlags KeyTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (qirvan::KeyTable::isValueColumn(index.column()) &&
        session_.keyTable().cell(index.column(), index.row()).size() <= editableUnits)
        f |= Qt::ItemIsEditable;
    return f;
}

void KeyTableModel::tableReplaced()
{
    const int columns = session_.keyTable().columnCount();
    const int rows = session_.keyTable().rowCount();
    if (columns < shownColumns_) {
        beginRemoveColumns({}, columns, shownColumns_ - 1);
        shownColumns_ = columns;
        endRemoveColumns();
    } else if (columns > shownColumns_) {
        beginInsertColumns({}, shownColumns_, columns - 1);
        shownColumns_ = columns;
        endInsertColumns();
    }
    if (rows < shownRows_) {
        beginRemoveRows({}, rows, shownRows_ - 1);
        shownRows_ = rows;
        endRemoveRows();
    } else if (rows > shownRows_) {
        beginInsertRows({}, shownRows_, rows - 1);
        shownRows_ = rows;
        endInsertRows();
    }
    emit dataChanged(index(0, 0), index(shownRows_ - 1, shownColumns_ - 1), {Qt::DisplayRole, Qt::EditRole});
}

void KeyTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (qirvan::KeyTable::isValueColumn(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A label: cream, selected or not, its text 2 pixels in from the top-left corner.
    painter->save();
    painter->fillRect(option.rect, labelCream);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
    const QRect textRect = option.rect.adjusted(2, 2, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
    painter->restore();
}

QWidget *KeyTableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        connect(line, &QLineEdit::textEdited, this,
                [this, line] { emit const_cast<KeyTableDelegate *>(this)->commitData(line); });
    }
    return editor;
}

void KeyTableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Our own commits come back as data changes; leave the editor (and its caret) alone.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && line->text() == index.data(Qt::EditRole).toString())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}
