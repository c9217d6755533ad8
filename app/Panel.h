// A plain panel without bevel whose children sit at fixed positions; children
// anchored to the right or bottom keep their distance to that edge when the
// panel is resized.
#pragma once

#include <QSize>
#include <QWidget>
#include <vector>

namespace sqlc::app {

class Panel : public QWidget {
    Q_OBJECT
  public:
    // designSize: the panel's size the children's positions refer to.
    Panel(const QString& name, QSize designSize, QWidget* parent);

    // Places a child at its design position and size.
    void place(QWidget* child, int x, int y, int width, int height);
    // The child widens with the panel (anchored left and right).
    void anchorRight(QWidget* child);
    // The child keeps its distance to the bottom-right corner.
    void anchorBottomRight(QWidget* child);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Anchor {
        QWidget* child;
        QRect design;
        bool stretch;  // true: widen; false: move with the bottom-right corner
    };
    QSize designSize_;
    std::vector<Anchor> anchors_;
};

}  // namespace sqlc::app
