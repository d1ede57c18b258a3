// Makes the program's icons from a net that morvo-net drew: the disc of the
// net cut out of the 680 x 680 picture, as PNG at each size and as SVG.
//
//   make_icons NET.png NET.svg FOLDER
//
// writes FOLDER/NxN/org.morvo.Morvo.png and FOLDER/scalable/org.morvo.Morvo.svg.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <initializer_list>

namespace {

// The net's outer circle in the picture, and a margin for its line.
constexpr int centre = 340;
constexpr int radius = 302;
constexpr const char* icon_name = "org.morvo.Morvo";

QImage disc_of(const QImage& picture)
{
    const QRect box(centre - radius, centre - radius, 2 * radius, 2 * radius);
    QImage disc(box.size(), QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, box.width(), box.height()));
    painter.setClipPath(circle);
    painter.drawImage(QPoint(0, 0), picture, box);
    return disc;
}

bool write_svg(const QString& net_svg, const QString& path)
{
    QFile in(net_svg);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString svg = QString::fromUtf8(in.readAll());
    // The drawing, without the document's own frame and background.
    const qsizetype background = svg.indexOf("<rect width=\"100%\"");
    const qsizetype body_start = svg.indexOf('\n', background) + 1;
    const qsizetype body_end = svg.lastIndexOf("</svg>");
    if (background < 0 || body_end < body_start)
        return false;
    const QString body = svg.mid(body_start, body_end - body_start);
    const int side = 2 * radius;
    const QString icon =
        QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"%1 %1 %2 %2\">\n"
                "<title>Morvo</title>\n"
                "<defs><clipPath id=\"disc\"><circle cx=\"%3\" cy=\"%3\" r=\"%4\"/></clipPath></defs>\n"
                "<g clip-path=\"url(#disc)\">\n<circle cx=\"%3\" cy=\"%3\" r=\"%4\" fill=\"#ffffff\"/>\n%5</g>\n</svg>\n")
            .arg(centre - radius)
            .arg(side)
            .arg(centre)
            .arg(radius)
            .arg(body);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(icon.toUtf8()) > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: make_icons NET.png NET.svg FOLDER\n", stderr);
        return 2;
    }
    // Images only, no fonts or windows: no application object, so no
    // platform to set up.
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage disc = disc_of(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QDir folder(QString::fromLocal8Bit(argv[3]));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString sized = QString("%1x%1").arg(size);
        folder.mkpath(sized);
        const QImage icon = disc.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!icon.save(folder.filePath(sized + "/" + icon_name + ".png"))) {
            std::fprintf(stderr, "make_icons: cannot write the %s icon\n", qPrintable(sized));
            return 1;
        }
    }
    folder.mkpath("scalable");
    if (!write_svg(QString::fromLocal8Bit(argv[2]), folder.filePath(QString("scalable/") + icon_name + ".svg"))) {
        std::fprintf(stderr, "make_icons: cannot make the scalable icon from %s\n", argv[2]);
        return 1;
    }
    return 0;
}
