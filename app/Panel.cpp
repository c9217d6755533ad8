// Keeps anchored children in place when a panel is resized.
#include "app/Panel.h"

#include <QResizeEvent>

namespace sqlc::app {

Panel::Panel(const QString& name, QSize designSize, QWidget* parent)
    : QWidget(parent), designSize_(designSize) {
    setObjectName(name);
    resize(designSize);
}

// Makes the panel the child's parent, so x and y count from the panel's own corner. They belong to
// the design size, whatever size the panel has at that moment.
void Panel::place(QWidget* child, int x, int y, int width, int height) {
    child->setParent(this);
    child->setGeometry(x, y, width, height);
}

// Records the child's geometry as it is now, so place() must have run first; a later place() does
// not update the record.
void Panel::anchorRight(QWidget* child) { anchors_.push_back({child, child->geometry(), true}); }

void Panel::anchorBottomRight(QWidget* child) {
    anchors_.push_back({child, child->geometry(), false});
}

// Offsets are taken from the design size and not from the previous size, so repeated resizing adds
// up no error. With a design width of 400, a resize to 460 gives dx = 60 and a stretched child of
// width 100 becomes 160; back at 400 it is 100 again.
void Panel::resizeEvent(QResizeEvent* event) {
    const int dx = event->size().width() - designSize_.width();
    const int dy = event->size().height() - designSize_.height();
    for (const Anchor& a : anchors_) {
        if (a.stretch) {
            a.child->setGeometry(a.design.x(), a.design.y(), a.design.width() + dx,
                                 a.design.height());
        } else {
            a.child->move(a.design.x() + dx, a.design.y() + dy);
        }
    }
    QWidget::resizeEvent(event);
}

}  // namespace sqlc::app
