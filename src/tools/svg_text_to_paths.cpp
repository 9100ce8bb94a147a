// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the <text> elements of an SVG picture into <path> elements: the outlines of the
// glyphs exactly as the program's SVG renderer (QtSvg) lays them out, in the fonts of
// this machine. The pictures then draw without the font system. Everything else in the
// file is kept as it is. See src/app/pictures/README.md.
// Usage: qirvan-svg-text-to-paths SOURCE.svg OUTPUT.svg
//        qirvan-svg-text-to-paths --png SVG PNG SCALE   (renders a picture, to compare)
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

// A paint device that keeps every filled path, in the device's coordinates. Qt draws text
// on such a device as the outlines of its glyphs.
class PathRecorder : public QPaintDevice {
  public:
    explicit PathRecorder(QSize size) : size_(size) {}
    QPaintEngine *paintEngine() const override { return &engine_; }
    QPainterPath path() const { return engine_.path; }

  protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / 96);
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / 96);
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96; // as an image's, which the program's pictures are drawn into
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    class Engine : public QPaintEngine {
      public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                transform_ = state.transform();
        }
        void drawPath(const QPainterPath &p) override { path.addPath(transform_.map(p)); }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override
        {
            std::fprintf(stderr, "a picture inside a text cannot become a path\n");
        }
        Type type() const override { return QPaintEngine::User; }

        QPainterPath path;

      private:
        QTransform transform_;
    };

    QSize size_;
    mutable Engine engine_;
};

// SVG path data, short: relative commands, a command letter only where it changes,
// coordinates to a tenth of a unit (a tenth of a pixel at the pictures' size). Every
// point is rounded once, and the next is taken relative to the rounded one, so the
// rounding never adds up.
class PathData {
  public:
    void command(char16_t c, std::initializer_list<QPointF> points)
    {
        if (c != last_ || c == u'm')
            d_ += c;
        last_ = c == u'm' ? u'l' : c; // after a move, further pairs are lines
        // Every point of a segment is relative to where the segment starts.
        const QPoint from = current_;
        for (const QPointF &p : points) {
            current_ = QPoint(qRound(p.x() * 10), qRound(p.y() * 10));
            add(current_.x() - from.x());
            add(current_.y() - from.y());
        }
        if (c == u'm')
            start_ = current_;
    }
    void close()
    {
        d_ += u'z';
        last_ = u'z';
        current_ = start_; // a closed outline leaves the pen at its start
    }
    QString text() const { return d_; }

  private:
    // Tenths of a unit as the shortest number: 12 → 1.2, -5 → -.5, 30 → 3.
    void add(int tenths)
    {
        const int whole = std::abs(tenths) / 10;
        const int tenth = std::abs(tenths) % 10;
        QString n = tenth == 0 ? QString::number(whole)
                               : (whole == 0 ? QString() : QString::number(whole)) + u'.' + QString::number(tenth);
        if (tenths < 0)
            n.prepend(u'-');
        // A space parts two numbers, unless a sign does, or a point after a number that
        // has one already.
        if (!d_.isEmpty() && !d_.back().isLetter() && n.front() != u'-' && !(n.front() == u'.' && lastHasPoint_))
            d_ += u' ';
        lastHasPoint_ = n.contains(u'.');
        d_ += n;
    }

    QString d_;
    char16_t last_ = 0;
    QPoint current_;
    QPoint start_;
    bool lastHasPoint_ = false;
};

QString pathData(const QPainterPath &path)
{
    PathData d;
    bool open = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (open)
                d.close();
            d.command(u'm', {e});
            open = true;
            break;
        case QPainterPath::LineToElement:
            d.command(u'l', {e});
            break;
        case QPainterPath::CurveToElement:
            d.command(u'c', {e, path.elementAt(i + 1), path.elementAt(i + 2)});
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (open)
        d.close();
    return d.text();
}

QString attribute(const QString &element, const QString &name)
{
    const QRegularExpression re(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(name));
    const QRegularExpressionMatch m = re.match(element);
    return m.hasMatch() ? m.captured(1) : QString();
}

int convert(const QString &sourceName, const QString &outputName)
{
    QFile source(sourceName);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(sourceName));
        return 1;
    }
    QString svg = QString::fromUtf8(source.readAll());
    const QRegularExpressionMatch root = QRegularExpression(QStringLiteral("<svg[^>]*>")).match(svg);
    const QRegularExpressionMatch defs =
        QRegularExpression(QStringLiteral("<defs>.*?</defs>"), QRegularExpression::DotMatchesEverythingOption)
            .match(svg);
    if (!root.hasMatch()) {
        std::fprintf(stderr, "%s: no <svg> element\n", qPrintable(sourceName));
        return 1;
    }
    const QSize size = QSvgRenderer(svg.toUtf8()).viewBoxF().size().toSize();

    // Each text alone, over the picture's own gradients, drawn at one unit a pixel.
    const QRegularExpression text(QStringLiteral("<text\\b[^>]*>(.*?)</text>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype done = 0;
    for (auto it = text.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString element = m.captured(0);
        const QString alone =
            root.captured(0) + (defs.hasMatch() ? defs.captured(0) : QString()) + element + QStringLiteral("</svg>");
        PathRecorder recorder(size);
        QSvgRenderer renderer(alone.toUtf8());
        {
            QPainter painter(&recorder);
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        QString path = QStringLiteral("<path");
        for (const QString &name : {QStringLiteral("fill"), QStringLiteral("fill-opacity")})
            if (const QString value = attribute(element, name); !value.isEmpty())
                path += QStringLiteral(" %1=\"%2\"").arg(name, value);
        path += QStringLiteral(" d=\"%1\"/>").arg(pathData(recorder.path()));
        out += svg.mid(done, m.capturedStart() - done);
        out += QStringLiteral("<!-- %1 -->\n").arg(m.captured(1));
        // The comment's line keeps the element's indentation.
        const qsizetype lineStart = svg.lastIndexOf(u'\n', m.capturedStart()) + 1;
        out += svg.mid(lineStart, m.capturedStart() - lineStart) + path;
        done = m.capturedEnd();
    }
    out += svg.mid(done);

    QFile output(outputName);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(out.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(outputName));
        return 1;
    }
    return 0;
}

int renderPng(const QString &svgName, const QString &pngName, qreal scale)
{
    QSvgRenderer renderer(svgName);
    QImage image((renderer.viewBoxF().size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image.save(pngName) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QStringLiteral("--png"))
        return renderPng(args[2], args[3], args[4].toDouble());
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qirvan-svg-text-to-paths SOURCE.svg OUTPUT.svg\n"
                             "       qirvan-svg-text-to-paths --png SVG PNG SCALE\n");
        return 2;
    }
    return convert(args[1], args[2]);
}
