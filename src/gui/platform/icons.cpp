/*
 * Draws every toolbar picture in code with QPainter, so no image files are needed. toolbarIcon
 * renders the chosen picture on transparent 24 and 48 pixel pixmaps. It scales the painter so that
 * draw and its helpers always work in one 24-unit square. draw picks the picture by comparing the
 * name against a fixed chain of strings and builds it from small shape helpers that share a few
 * fixed colours. Each helper sets its own pen, and often a brush, and these stay on the painter
 * for later steps, so the order of calls within a branch decides what is filled.
 */
#include "gui/platform/icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace jov {

namespace {

// Shared palette: Ink draws outlines and text, Paper fills pages, and the other four colour signs
// such as arrows, crosses and plus marks.
const QColor Ink(40, 40, 60);
const QColor Paper(255, 255, 255);
const QColor Green(30, 140, 60);
const QColor Red(200, 40, 40);
const QColor Blue(40, 90, 180);
const QColor Yellow(240, 200, 70);

// A bordered white rectangle; it leaves the Paper brush on the painter, so later closed shapes in
// the same branch are filled white unless they set their own brush.
void page(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(r);
}

// Draws n horizontal strokes of length w, the first at y and each next one gap lower; lines(p, 5,
// 7, 12, 4) strokes at y 7, 10, 13 and 16 from x 5 to 17.
void lines(QPainter &p, qreal x, qreal y, qreal w, int n, qreal gap = 3)
{
    p.setPen(QPen(Ink, 1.2));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x, y + i * gap), QPointF(x + w, y + i * gap));
}

// Draws the shaft, then two 5-unit barbs at the tip. l runs back from the tip toward the tail, and
// its copies turn 35 degrees either way, so the head opens toward the tail in any direction; from
// (19,3) to (19,20), l has angle 90 and the barbs lie at 55 and 125 degrees.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QLineF l(to, from);
    QLineF a = l;
    a.setLength(5);
    a.setAngle(l.angle() + 35);
    QLineF b = l;
    b.setLength(5);
    b.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

// Two diagonals through c, each reaching s units out on both axes, so s = 4 gives an 8 by 8 cross.
void cross(QPainter &p, QPointF c, qreal s, const QColor &col)
{
    p.setPen(QPen(col, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
    p.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
}

// Horizontal and vertical strokes of half-length s through c; minus below is the same without the
// vertical stroke.
void plus(QPainter &p, QPointF c, qreal s, const QColor &col)
{
    p.setPen(QPen(col, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-s, 0), c + QPointF(s, 0));
    p.drawLine(c + QPointF(0, -s), c + QPointF(0, s));
}

void minus(QPainter &p, QPointF c, qreal s, const QColor &col)
{
    p.setPen(QPen(col, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-s, 0), c + QPointF(s, 0));
}

// Two rings of radius 3.5k near the bottom and two crossing blades rising above them, all offset
// from o and scaled by k; with o = (9, 8) and k = 0.8 the rings sit at (9, 17.6) and (16.2, 17.6).
void scissors(QPainter &p, QPointF o, qreal k = 1)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(o + QPointF(0, 12 * k), 3.5 * k, 3.5 * k);
    p.drawEllipse(o + QPointF(9 * k, 12 * k), 3.5 * k, 3.5 * k);
    p.drawLine(o + QPointF(2 * k, 9 * k), o + QPointF(8 * k, -2 * k));
    p.drawLine(o + QPointF(7 * k, 9 * k), o + QPointF(1 * k, -2 * k));
}

// A rounded board filling r, with a grey clip 6 units wide centred on its top edge and starting
// one unit above it.
void clipboard(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(r.center().x() - 3, r.top() - 1, 6, 3));
}

// Changes the painter's own font, so the size and weight stay for any later text; the plain-colour
// pen it sets also stays.
void text(QPainter &p, const QRectF &r, const QString &t, const QColor &c, int px = 9,
          bool bold = true)
{
    QFont f = p.font();
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}

void magnifier(QPainter &p, QPointF c)
{
    p.setPen(QPen(Ink, 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(c, 5, 5);
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(3.5, 3.5), c + QPointF(8, 8));
}

// A dark body at a fixed place in the right half of the square, with a lighter window near its top
// and a short stroke from its top edge up to y = 1. The read, send and app pictures draw their
// other parts around it.
void device(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(QRectF(14, 4, 8, 17), 1.5, 1.5);
    p.setBrush(QColor(170, 220, 170));
    p.drawRect(QRectF(15.5, 6, 5, 4));
    p.setPen(QPen(Ink, 1.5));
    p.drawLine(QPointF(20, 4), QPointF(20, 1));
}

// Unknown names, an empty one included, fall through to the final branch and get a plain unfilled
// 18-unit frame.
void draw(QPainter &p, const QString &n)
{
    if (n == QLatin1String("open")) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Yellow.darker(115));
        p.drawRect(QRectF(2, 6, 18, 14));
        p.setBrush(Yellow);
        p.drawPolygon(
            QPolygonF({QPointF(5, 10), QPointF(23, 10), QPointF(20, 20), QPointF(2, 20)}));
    } else if (n == QLatin1String("save")) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(6, 3, 12, 7));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(7, 14, 10, 7));
    } else if (n == QLatin1String("cut")) {
        scissors(p, QPointF(7, 4));
    } else if (n == QLatin1String("copy")) {
        page(p, QRectF(3, 3, 12, 14));
        page(p, QRectF(9, 7, 12, 14));
        lines(p, 11, 11, 8, 3);
    } else if (n == QLatin1String("paste")) {
        clipboard(p, QRectF(3, 4, 14, 17));
        page(p, QRectF(10, 9, 11, 13));
        lines(p, 12, 13, 7, 3);
    } else if (n == QLatin1String("clearLines")) {
        page(p, QRectF(3, 3, 16, 18));
        lines(p, 5, 7, 12, 4);
        cross(p, QPointF(17, 17), 4, Red);
    } else if (n == QLatin1String("insertLine")) {
        page(p, QRectF(3, 3, 16, 18));
        lines(p, 5, 6, 12, 2);
        lines(p, 5, 17, 12, 2);
        plus(p, QPointF(11, 12.5), 3.5, Green);
    } else if (n == QLatin1String("removeEmpty")) {
        page(p, QRectF(3, 3, 16, 18));
        lines(p, 5, 6, 12, 2);
        p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
        p.drawLine(QPointF(5, 13), QPointF(17, 13));
        minus(p, QPointF(18, 18), 4, Red);
    } else if (n == QLatin1String("removeLines")) {
        page(p, QRectF(3, 3, 16, 18));
        lines(p, 5, 6, 12, 5);
        minus(p, QPointF(18, 18), 4, Red);
    } else if (n == QLatin1String("fillDown")) {
        page(p, QRectF(3, 3, 12, 18));
        lines(p, 5, 6, 8, 5);
        arrow(p, QPointF(19, 3), QPointF(19, 20), Green);
    } else if (n == QLatin1String("fillSeries")) {
        // Three bold digits stacked in 8-unit rows that fill the 24-unit height.
        text(p, QRectF(0, 0, 24, 8), QStringLiteral("1"), Blue);
        text(p, QRectF(0, 8, 24, 8), QStringLiteral("2"), Blue);
        text(p, QRectF(0, 16, 24, 8), QStringLiteral("3"), Blue);
    } else if (n == QLatin1String("checkData")) {
        page(p, QRectF(3, 3, 16, 18));
        lines(p, 5, 7, 12, 4);
        p.setPen(QPen(Green, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF({QPointF(10, 15), QPointF(14, 20), QPointF(22, 8)}));
    } else if (n == QLatin1String("read")) {
        device(p);
        arrow(p, QPointF(12, 13), QPointF(1, 13), Blue);
    } else if (n == QLatin1String("send")) {
        device(p);
        arrow(p, QPointF(1, 13), QPointF(12, 13), Red);
    } else if (n == QLatin1String("app")) {
        device(p);
        p.setPen(QPen(Green, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Two arcs of radius 4 and 8 centred on the top of the device's upper stroke. drawArc
        // counts angles in sixteenths of a degree, so they run from 100 to 180 degrees, to the
        // upper left of that point.
        for (int r : {4, 8})
            p.drawArc(QRectF(20 - r, 1 - r, 2 * r, 2 * r), 100 * 16, 80 * 16);
        text(p, QRectF(0, 12, 14, 12), QStringLiteral("433"), Blue, 6);
    } else if (n == QLatin1String("help")) {
        p.setPen(QPen(Blue, 1.5));
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        text(p, QRectF(2, 2, 20, 20), QStringLiteral("?"), Blue, 15);
    } else if (n == QLatin1String("print")) {
        page(p, QRectF(7, 2, 10, 8));
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(160, 160, 170));
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        page(p, QRectF(7, 15, 10, 7));
    } else if (n == QLatin1String("cutLine")) {
        lines(p, 2, 4, 20, 2, 4);
        scissors(p, QPointF(9, 8), 0.8);
    } else if (n == QLatin1String("copyLine")) {
        lines(p, 2, 4, 20, 2, 4);
        page(p, QRectF(6, 11, 8, 10));
        page(p, QRectF(11, 13, 8, 10));
    } else if (n == QLatin1String("pasteLines")) {
        lines(p, 2, 4, 20, 2, 4);
        clipboard(p, QRectF(7, 12, 11, 11));
    } else if (n == QLatin1String("moveDown")) {
        lines(p, 2, 5, 10, 4, 4);
        arrow(p, QPointF(18, 3), QPointF(18, 21), Blue);
    } else if (n == QLatin1String("moveUp")) {
        lines(p, 2, 5, 10, 4, 4);
        arrow(p, QPointF(18, 21), QPointF(18, 3), Blue);
    } else if (n == QLatin1String("delete")) {
        cross(p, QPointF(12, 12), 7, Red);
    } else if (n == QLatin1String("center")) {
        p.setPen(QPen(Ink, 1.6));
        p.drawLine(QPointF(4, 5), QPointF(20, 5));
        p.drawLine(QPointF(8, 10), QPointF(16, 10));
        p.drawLine(QPointF(5, 15), QPointF(19, 15));
        p.drawLine(QPointF(9, 20), QPointF(15, 20));
    } else if (n == QLatin1String("sortAsc") || n == QLatin1String("sortDesc")) {
        const bool asc = n == QLatin1String("sortAsc");
        text(p, QRectF(0, 0, 14, 12), asc ? QStringLiteral("1") : QStringLiteral("9"), Ink, 10);
        text(p, QRectF(0, 12, 14, 12), asc ? QStringLiteral("9") : QStringLiteral("1"), Ink, 10);
        arrow(p, QPointF(18, 3), QPointF(18, 21), asc ? Green : Red);
    } else if (n == QLatin1String("findDup")) {
        page(p, QRectF(2, 2, 10, 12));
        page(p, QRectF(5, 5, 10, 12));
        magnifier(p, QPointF(14, 14));
    } else if (n == QLatin1String("removeDup")) {
        page(p, QRectF(2, 2, 10, 12));
        page(p, QRectF(5, 5, 10, 12));
        cross(p, QPointF(17, 17), 4, Red);
    } else {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 3, 18, 18));
    }
}

} // namespace

QIcon toolbarIcon(const QString &name)
{
    QIcon icon;
    for (int size : {24, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Scale 1 for 24 pixels and 2 for 48, so every coordinate in draw lies in the same 24-unit
        // square.
        p.scale(size / 24.0, size / 24.0);
        draw(p, name);
        // Painting is ended before the pixmap is handed to the icon, while the painter still
        // exists.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace jov
