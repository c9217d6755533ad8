// Draws the button pictures with QPainter; no image files are needed.
#include "app/ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace sqlc::app {

namespace {

// Each picture in this file comes from here: paint gets a painter already opened on a cleared
// kSize square with smooth edges, and what it leaves there becomes the icon.
QIcon draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(ButtonPictures::kSize, ButtonPictures::kSize);
    // A new pixmap's pixels are undefined, so without this the area around a shape would show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    paint(p);
    // Ended by hand because the painter's destructor would run only after the returned icon had
    // been built from the pixmap.
    p.end();
    return QIcon(pixmap);
}

void page(QPainter& p, const QColor& fill) {
    QPainterPath path;
    // Coordinates end in .5 because a pen 1 wide reaches half a unit to each side: at x = 2.5 it
    // covers exactly the column from 2 to 3, while a whole number would smear it over two.
    path.moveTo(2.5, 0.5);
    path.lineTo(10.5, 0.5);
    path.lineTo(13.5, 3.5);
    path.lineTo(13.5, 15.5);
    path.lineTo(2.5, 15.5);
    path.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(fill);
    p.drawPath(path);
}

void runArrow(QPainter& p, const QRectF& box) {
    QPolygonF arrow;
    // The tip is halfway down the right side: the box (3.5, 1.5, 10, 13) puts it at (13.5, 8).
    // drawPolygon closes the third side.
    arrow << box.topLeft() << QPointF(box.right(), box.center().y()) << box.bottomLeft();
    p.setPen(QPen(QColor(20, 110, 20), 1));
    p.setBrush(QColor(60, 180, 60));
    p.drawPolygon(arrow);
}

}  // namespace

QIcon ButtonPictures::runSql() {
    return draw([](QPainter& p) { runArrow(p, QRectF(3.5, 1.5, 10, 13)); });
}

QIcon ButtonPictures::runScript() {
    return draw([](QPainter& p) {
        page(p, Qt::white);
        p.setPen(QColor(120, 120, 120));
        // Gives y = 4 and 7, so lines at 4.5 and 7.5, both above the arrow's box, which begins at
        // 8.5.
        for (int y = 4; y <= 7; y += 3) p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
        runArrow(p, QRectF(6.5, 8.5, 7, 7));
    });
}

QIcon ButtonPictures::exportHtml() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(20, 70, 150), 1));
        p.setBrush(QColor(90, 150, 230));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5.5, 1.5, 5, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    });
}

QIcon ButtonPictures::exportXml() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(220, 110, 20), 2));
        // A polyline stays open, so each half remains an angle; a polygon would close it to a
        // triangle.
        p.drawPolyline(QPolygonF{QPointF(6, 3), QPointF(1.5, 8), QPointF(6, 13)});
        p.drawPolyline(QPolygonF{QPointF(10, 3), QPointF(14.5, 8), QPointF(10, 13)});
    });
}

QIcon ButtonPictures::exportExcel() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(20, 90, 40), 1));
        p.setBrush(QColor(40, 140, 70));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(5, 4.5), QPointF(11, 11.5));
        p.drawLine(QPointF(11, 4.5), QPointF(5, 11.5));
    });
}

QIcon ButtonPictures::exportText() {
    return draw([](QPainter& p) {
        page(p, Qt::white);
        p.setPen(QColor(60, 60, 60));
        // Five lines, at 4.5, 6.5, 8.5, 10.5 and 12.5, inside the page's outline that ends at
        // 15.5.
        for (int y = 4; y <= 12; y += 2) p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
    });
}

QIcon ButtonPictures::browse() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 80));
        QPolygonF folder;
        folder << QPointF(1.5, 3.5) << QPointF(6.5, 3.5) << QPointF(8, 5.5) << QPointF(14.5, 5.5)
               << QPointF(14.5, 13.5) << QPointF(1.5, 13.5);
        p.drawPolygon(folder);
    });
}

}  // namespace sqlc::app
