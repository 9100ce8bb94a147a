#pragma once

#include <QPixmap>
#include <QWidget>

// The picture of the whole keyboard at rest beneath the keys: the case and every key's
// face, drawn from the key table at the keys' places in the parent panel. Drawn once per
// size and device pixel ratio; painting only copies it. The faces carry no Latin keys:
// those follow the editable key table, and the keys above draw them.
class KeyboardPicture : public QWidget {
    Q_OBJECT
  public:
    explicit KeyboardPicture(QWidget *parent = nullptr);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void render(qreal devicePixelRatio);
    QPixmap cache_;
    QPoint cachedAt_;
};
