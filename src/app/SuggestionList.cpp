// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuggestionList.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace {

constexpr int padding = 6;
constexpr int radius = 6;
const QColor panel(255, 255, 255);
const QColor border(80, 98, 226); // the keyboard's blue
const QColor highlight(223, 228, 252);
const QColor hoverTint(240, 242, 253);
const QColor ink(30, 30, 30);
const QColor hintInk(120, 120, 120);
const QColor latinInk(50, 64, 170); // the keyboard's blue, darker: a word kept as typed
const QString keysHint = QStringLiteral(
    "Tab : choisir \u00B7 \u2191\u2193 : autre mot \u00B7 \u00C9chap : fermer \u00B7 Alt+\u2193 : corriger un mot");
const QString spaceSwitch = QStringLiteral("Espace choisit le premier mot");
const QString switchKey = QStringLiteral("F2");

} // namespace

SuggestionList::SuggestionList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WordSuggestions"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground); // the rounded corners show what lies beneath
    // Without tracking, Qt sends move events only while a button is held, and the hover shade
    // would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setLayoutDirection(Qt::RightToLeft);
    QFont f = font();
    // Set in pixels because latinFont() works from pixelSize(), which is -1 for a font sized in
    // points.
    f.setPixelSize(20);
    setFont(f);
    hide();
}

// Wraps at the width of the last showInside() (no limit before the first) and resizes in place.
// The list is not moved, so a new size needs another showInside() to keep it clear of the word.
void SuggestionList::setWords(const QStringList &words)
{
    words_ = words;
    current_ = 0;
    hovered_ = -1;
    layOut(maxWidth_);
    resize(size_);
    update();
    // Sent even when the index was already 0, since another word now stands there. With an empty
    // list it still says 0, which then names no word.
    emit currentChanged(current_);
}

void SuggestionList::setCurrent(int index)
{
    // The arrows stop at the ends: an index outside the list is ignored, not wrapped.
    if (index == current_ || index < 0 || index >= int(words_.size()))
        return;
    current_ = index;
    update();
    emit currentChanged(current_);
}

void SuggestionList::setSpaceTakesFirst(bool on)
{
    if (on == spaceTakesFirst_)
        return;
    spaceTakesFirst_ = on;
    update();
    // The switch's state is part of hintText(), so a screen reader has to be told that the
    // description it holds is out of date.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// One Arabic letter settles it as not Latin, whatever else the word holds. Digits and signs count
// for neither side: "abc1" is Latin, "12" is not, nor is an index outside the list, which reads as
// an empty word.
bool SuggestionList::isLatin(int index) const
{
    const QString word = words_.value(index);
    bool latin = false;
    for (const QChar c : word) {
        if (c.script() == QChar::Script_Arabic)
            return false;
        latin = latin || c.script() == QChar::Script_Latin;
    }
    return latin;
}

QString SuggestionList::hintText() const
{
    return keysHint + QStringLiteral(". ") + spaceSwitch +
           (spaceTakesFirst_ ? QStringLiteral(" : oui") : QStringLiteral(" : non")) + QStringLiteral(" (") + switchKey +
           QStringLiteral(" ou un clic sur cette ligne pour changer)");
}

QString SuggestionList::switchCaption() const
{
    return spaceSwitch + QStringLiteral(" (") + switchKey + QLatin1Char(')');
}

int SuggestionList::rowHeight() const
{
    return fontMetrics().height() + 4;
}

QFont SuggestionList::hintFont() const
{
    // French lines, in the window's face: the text's naskh face draws Latin digits its own way.
    QFont f = parentWidget() ? parentWidget()->font() : font();
    // A window font of 20 pixels gives 11. One sized in points has a pixelSize() of -1, and the
    // floor of 9 applies.
    f.setPixelSize(std::max(9, f.pixelSize() * 11 / 20));
    return f;
}

QFont SuggestionList::latinFont() const
{
    // The window's face: the text's naskh face draws Latin letters smaller and its own way.
    QFont f = parentWidget() ? parentWidget()->font() : font();
    // The face is the window's but the size follows the list's own font: 20 pixels give 17.
    f.setPixelSize(std::max(9, font().pixelSize() * 17 / 20));
    return f;
}

int SuggestionList::hintHeight() const
{
    return QFontMetrics(hintFont()).height() + 2;
}

// The switch line is measured as paintEvent() draws it, a square box as high as the ascent, a gap,
// then the caption. Change both together, or the caption may be cut.
int SuggestionList::hintWidth() const
{
    const QFontMetrics metrics(hintFont());
    const int box = metrics.ascent();
    return std::max(metrics.horizontalAdvance(keysHint), box + padding + metrics.horizontalAdvance(switchCaption()));
}

// Measures the words, breaks them into rows, takes the widest row or the foot as the content's
// width, then sets the cells from the right. Only cells_ and size_ change; the callers apply the
// size to the widget.
void SuggestionList::layOut(int maxWidth)
{
    // The words from the right, each in a cell of its own, a row as wide as there is room.
    const QFontMetrics metrics = fontMetrics();
    const QFontMetrics latinMetrics(latinFont());
    // A width of 0 means no limit. The floor of 1 keeps the room positive in an area narrower than
    // the frame.
    const int inner = maxWidth > 0 ? std::max(1, maxWidth - 2 * padding) : QWIDGETSIZE_MAX;
    std::vector<int> widths;
    // The text plus 24 pixels of air, capped at the room there is, so a very long word gets a full
    // row and not a wider list.
    for (int i = 0; i < int(words_.size()); ++i)
        widths.push_back(
            std::min(inner, (isLatin(i) ? latinMetrics : metrics).horizontalAdvance(words_[i]) + 4 * padding));
    std::vector<std::vector<int>> rows;
    int rowWidth = 0;
    for (int i = 0; i < int(widths.size()); ++i) {
        // With maxWidth 200, inner is 188: widths 80 and 70 share a row (150), and 60 more would
        // make 210, so the third word opens a second one. A sum of exactly 188 still fits.
        if (rows.empty() || rowWidth + widths[i] > inner) {
            rows.emplace_back();
            rowWidth = 0;
        }
        rows.back().push_back(i);
        rowWidth += widths[i];
    }
    int contentWidth = std::min(inner, hintWidth());
    for (const auto &row : rows) {
        int w = 0;
        for (int i : row)
            w += widths[i];
        contentWidth = std::max(contentWidth, w);
    }
    cells_.clear();
    cells_.resize(words_.size());
    for (int r = 0; r < int(rows.size()); ++r) {
        // `right` is the edge just past the next cell. With a content width of 188 it starts at
        // 194: a cell of 80 begins at 114, the next one, of 70, at 44.
        int right = padding + contentWidth;
        for (int i : rows[r]) {
            cells_[i] = QRect(right - widths[i], padding + r * rowHeight(), widths[i], rowHeight());
            right -= widths[i];
        }
    }
    // The two foot lines are counted even when there are no words.
    size_ = QSize(contentWidth + 2 * padding, int(rows.size()) * rowHeight() + 2 * hintHeight() + 2 * padding);
}

QSize SuggestionList::sizeHint() const
{
    return size_;
}

QRect SuggestionList::wordRect(int index) const
{
    return index >= 0 && index < cells_.size() ? cells_[index] : QRect();
}

// Reaches both sides and the bottom edge, frame included, so a click beside the caption counts
// too. Its top must agree with lineTop in paintEvent().
QRect SuggestionList::switchLine() const
{
    return QRect(0, height() - padding - hintHeight(), width(), padding + hintHeight());
}

void SuggestionList::showInside(const QRect &area, const QRect &word)
{
    // setWords() has already laid the words out for the old width, so only another width calls for
    // new rows.
    if (area.width() != maxWidth_) {
        maxWidth_ = area.width();
        layOut(maxWidth_);
    }
    const QSize size = size_;
    // Right to left: the list's right edge under the word's right edge.
    const int alignedX = std::clamp(word.right() - size.width() + 1, area.left(),
                                    std::max(area.left(), area.right() - size.width() + 1));
    // QRect's right() and bottom() are the last pixels inside, hence the + 1. The std::max keeps
    // the upper bound from falling below the lower one when the list is larger than the area, a
    // case std::clamp does not allow.
    const int besideY = std::clamp(word.top(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1));
    // In order of preference: the first place wholly inside the area that does not touch the word
    // wins. The last two leave the word's surroundings for the foot or the top of the area.
    const std::array<QPoint, 6> places = {{
        {alignedX, word.bottom() + 2},              // under the word
        {alignedX, word.top() - 2 - size.height()}, // over it
        {word.left() - 2 - size.width(), besideY},  // on its left, where the line goes on
        {word.right() + 3, besideY},                // on its right
        {alignedX, area.bottom() - size.height() + 1},
        {alignedX, area.top()},
    }};
    QRect chosen;
    for (const QPoint &p : places) {
        const QRect place(p, size);
        if (area.contains(place) && !place.intersects(word)) {
            chosen = place;
            break;
        }
    }
    // An area too small for the list and the word both: the list at its foot.
    if (chosen.isNull())
        chosen = QRect(QPoint(alignedX, std::max(area.top(), area.bottom() - size.height() + 1)), size);
    // Placed before it is shown, so it does not appear at its old place first; raised because a
    // sibling widget could cover it.
    setGeometry(chosen);
    show();
    raise();
}

// -1 over the frame, the foot and the empty end of a short row.
int SuggestionList::wordAt(QPoint point) const
{
    for (int i = 0; i < cells_.size(); ++i)
        if (cells_[i].contains(point))
            return i;
    return -1;
}

void SuggestionList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath outline;
    // The half pixel puts the one-pixel border on pixel centres, where antialiasing leaves it
    // sharp.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(outline, panel);
    for (int i = 0; i < int(words_.size()); ++i) {
        const QRect cell = cells_.value(i);
        // Both shades can show at once, on two words; on the same word the highlight wins over the
        // hover.
        if (i == current_ || i == hovered_) {
            QPainterPath shade;
            shade.addRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), radius / 2, radius / 2);
            p.fillPath(shade, i == current_ ? highlight : hoverTint);
        }
        if (isLatin(i)) {
            // Saved and restored so that the next word is drawn again in the list's own font and
            // from right to left.
            p.save();
            p.setFont(latinFont());
            p.setLayoutDirection(Qt::LeftToRight);
            p.setPen(latinInk);
            p.drawText(cell, Qt::AlignCenter, words_[i]);
            p.restore();
        } else {
            p.setPen(ink);
            p.drawText(cell, Qt::AlignCenter, words_[i]);
        }
    }
    // The foot, small and grey: the list's keys, then the space's switch.
    p.setFont(hintFont());
    p.setPen(hintInk);
    p.setLayoutDirection(Qt::LeftToRight); // French lines
    // Counted up from the bottom, as in switchLine(). With a height of 80 and hint lines of 16,
    // the keys start at 42 and the switch at 58.
    const int footTop = height() - padding - 2 * hintHeight();
    const QRect keysLine(padding, footTop, width() - 2 * padding, hintHeight());
    p.drawText(keysLine, Qt::AlignCenter, keysHint);
    const QFontMetrics metrics(hintFont());
    const int box = metrics.ascent();
    const QString caption = switchCaption();
    const int lineWidth = box + padding + metrics.horizontalAdvance(caption);
    // Centred, but never starting inside the left frame when the line is wider than the list.
    const int left = std::max(padding, (width() - lineWidth) / 2);
    const int lineTop = footTop + hintHeight();
    const QRect check(left, lineTop + (hintHeight() - box) / 2, box, box);
    p.setPen(QPen(spaceTakesFirst_ ? border : hintInk, 1));
    p.setBrush(spaceTakesFirst_ ? border : panel);
    p.drawRoundedRect(QRectF(check).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    if (spaceTakesFirst_) {
        // The tick takes the panel's colour, to show on the filled box, and its stroke grows with
        // the box.
        p.setPen(QPen(panel, std::max(1.5, box / 6.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF c(check);
        p.drawPolyline(QList<QPointF>{{c.left() + c.width() * 0.22, c.top() + c.height() * 0.52},
                                      {c.left() + c.width() * 0.42, c.top() + c.height() * 0.72},
                                      {c.left() + c.width() * 0.78, c.top() + c.height() * 0.30}});
    }
    // drawPath() fills with the current brush: left set, it would paint the whole list over when
    // the outline is drawn below.
    p.setBrush(Qt::NoBrush);
    p.setPen(hintInk);
    p.drawText(QRect(check.right() + 1 + padding, lineTop, width(), hintHeight()), Qt::AlignLeft | Qt::AlignVCenter,
               caption);
    // Drawn last, so that no shade or text covers the border.
    p.setPen(QPen(border, 1));
    p.drawPath(outline);
}

void SuggestionList::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The foot line takes every button but answers only the left one: a right click there asks for
    // no menu.
    if (switchLine().contains(at)) {
        if (event->button() == Qt::LeftButton)
            emit spaceSwitchClicked();
        return;
    }
    // A press between the words does nothing, and does not reach the parent either, as the event
    // stays accepted.
    const int index = wordAt(at);
    if (index < 0)
        return;
    // The highlight is not moved to the clicked word: receivers must use the index they are given,
    // not current().
    if (event->button() == Qt::LeftButton)
        emit picked(index);
    else if (event->button() == Qt::RightButton)
        emit menuRequested(index, event->globalPosition().toPoint());
}

void SuggestionList::mouseMoveEvent(QMouseEvent *event)
{
    const int index = wordAt(event->position().toPoint());
    // Repaints only when the pointer passes to another cell, not at each move.
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
}

void SuggestionList::leaveEvent(QEvent *)
{
    // No move event comes once the pointer is outside, so the last word would otherwise keep its
    // shade.
    hovered_ = -1;
    update();
}
