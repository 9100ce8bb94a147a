// The on-screen keyboard of the main window: the keys built from the key table and
// their one click handler.
#include "VirtualKeyboar.h"

#include "KeyButton.h"
#include "KeyboardPicture.h"
#include "OnScreenKeys.h"
#include "TextArea.h"
#include "platform/ErrorBox.h"

#include <QButtonGroup>
#include <QVBoxLayout>

void TfrmMain::buildOnScreenKeyboard()
{
    // The picture fills the panel inside its bevel, whatever the window's size; the keys,
    // created after it, lie over it at their fixed places.
    auto *picture = new KeyboardPicture(Panel2);
    picture->setObjectName(QStringLiteral("Image1"));
    auto *fill = new QVBoxLayout(Panel2);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(picture);
    Image1 = picture;

    keys = new QButtonGroup(this);
    for (const qirvan::OnScreenKey &key : qirvan::onScreenKeys())
        keys->addButton(new KeyButton(key, Panel2), key.number);
    connect(keys, &QButtonGroup::idClicked, this, [this](int n) { runGuarded([this, n] { SpeedButtonClick(n); }); });
}

void TfrmMain::SpeedButtonClick(int n)
{
    const auto all = qirvan::onScreenKeys();
    if (n < 1 || n > static_cast<int>(all.size()))
        return;
    const qirvan::OnScreenKey &key = all[static_cast<std::size_t>(n - 1)];
    switch (key.action) {
    case qirvan::KeyAction::Append: AddLetter(QString::fromUtf16(key.text.data(), qsizetype(key.text.size()))); break;
    // Backspace and return go through the key-press filter, as if typed.
    case qirvan::KeyAction::Backspace: Memo1->deliverTypedChar(QChar(8)); break;
    case qirvan::KeyAction::Return: Memo1->deliverTypedChar(QChar(13)); break;
    // Undoable, so a slip onto a clear key costs nothing: Ctrl+Z brings the text back.
    case qirvan::KeyAction::Clear: Memo1->clearUndoable(); break;
    case qirvan::KeyAction::SelectAll: Memo1->selectAll(); break;
    }
}
