// The response graph's drawing: the frame with its axis texts, and the plot (grid, the
// highlighted band's area, the curves, the bypass overlay, the markers, the bandwidth
// handles and the band text), drawn into an image of the plot that is kept until the
// next redraw.
#include "controls/FStatic.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEngine>

#include <algorithm>

#include "controls/ControlFonts.h"
#include "controls/GraphItems.h"
#include "model/ChannelCurve.h"
#include "model/Filter.h"
#include "model/KTVEQ.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"

using graph_items::IsCrossover;
using graph_items::IsParametricPeaking;
using graph_items::Lock;

namespace {

// Colours of the graph.
const QColor kFrameFill(0, 0, 0);
const QColor kAxisText(100, 100, 100);
const QColor kPlotOutline(0, 180, 0);
const QColor kEmptyOutline(255, 0, 0);
const QColor kGridLine(21, 100, 21);
const QColor kBandArea(68, 86, 98);
const QColor kMarkerText(255, 255, 255);
const QColor kMarkerTextIdle(190, 196, 204);
const QColor kMarkerFill(16, 20, 26, 215);
const QColor kMarkerRing(150, 160, 172);
const QColor kMarkerRingIdle(78, 86, 96);
const QColor kLabelPlate(10, 12, 16, 200);
const QColor kBypassHalo(94, 104, 116, 32);
const QColor kBypassFill(155, 155, 155);

constexpr int kFrameCornerDiameter = 8;
constexpr int kEmptyOutlineWidth = 10;
constexpr double kCurvePenWidth = 2.0;
constexpr int kBypassEmSize = 48;
constexpr int kBypassHaloStrokes = 7;
constexpr int kAxisFontPixels = 11;
constexpr int kMarkerFontPixels = 10;
constexpr int kLabelFontPixels = 12;

const char* const kBypassEnglish = "All Bypass";
const char* const kBypassChinese = "直通";

QFont GraphFont(int pixels, bool bold = false)
{
    return ArialFont(pixels, bold ? QFont::Bold : QFont::Normal);
}

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

QColor ToQColor(CArgb c) { return QColor(c.r, c.g, c.b, c.a); }
// The GDI colour of a channel: its RGB, always opaque.
QColor ToOpaque(CArgb c) { return QColor(c.r, c.g, c.b); }

// Cuts a segment to the rows top..bottom; false when nothing of it lies there.
bool ClipToRows(QLineF& l, double top, double bottom)
{
    QPointF a = l.p1();
    QPointF b = l.p2();
    if ((a.y() < top && b.y() < top) || (a.y() > bottom && b.y() > bottom))
        return false;
    auto cut = [](QPointF& p, const QPointF& other, double row) {
        const double t = (row - p.y()) / (other.y() - p.y());
        p = QPointF(p.x() + (other.x() - p.x()) * t, row);
    };
    if (a.y() < top)
        cut(a, b, top);
    else if (a.y() > bottom)
        cut(a, b, bottom);
    if (b.y() < top)
        cut(b, a, top);
    else if (b.y() > bottom)
        cut(b, a, bottom);
    l = QLineF(a, b);
    return true;
}

// Format of the surface a painter draws on, when it is an image (the widget's backing
// store or an image of the caller).
QImage::Format SurfaceFormat(QPainter& p)
{
    QPaintDevice* d = p.paintEngine() ? p.paintEngine()->paintDevice() : p.device();
    if (d && d->devType() == QInternal::Image) {
        const QImage::Format f = static_cast<QImage*>(d)->format();
        if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied)
            return f;
    }
    return QImage::Format_RGB32;
}

} // namespace

// Marker texts and badges, laid out once: the handles are always 16 x 16.
void CFStatic::PrepareMarkers()
{
    m_MarkerFont = GraphFont(kMarkerFontPixels, true);
    m_AxisFont = GraphFont(kAxisFontPixels);
    const QFont& marker = m_MarkerFont;
    for (size_t i = 0; i < m_MarkerTexts.size(); ++i) {
        m_MarkerTexts[i].setText(QString::number(static_cast<int>(i) + 1));
        m_MarkerTexts[i].prepare(QTransform(), marker);
        m_MarkerTexts[i].setPerformanceHint(QStaticText::AggressiveCaching);
    }
    m_MarkerHigh.setText(QStringLiteral("H"));
    m_MarkerHigh.prepare(QTransform(), marker);
    m_MarkerLow.setText(QStringLiteral("L"));
    m_MarkerLow.prepare(QTransform(), marker);
    m_BadgeNormal = MakeBadge(kMarkerFill, kMarkerRing);
    m_BadgeIdle = MakeBadge(kMarkerFill, kMarkerRingIdle);
}

void CFStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Render(p);
}

void CFStatic::Render(QPainter& p)
{
    RenderFrame(p);
    const CRect& plot = m_Layout.plot;
    if (plot.IsRectEmpty())
        return;
    // The plot image takes the surface's own pixel format and is copied in, not blended:
    // it is opaque.
    const QSize size(plot.Width(), plot.Height());
    const QImage::Format format = SurfaceFormat(p);
    if (m_PlotImage.size() != size) {
        m_PlotImage = QImage(size, format);
        m_PlotImage.fill(kFrameFill);
        m_bPlotDirty = true;
    } else if (m_PlotImage.format() != format) {
        m_PlotImage = m_PlotImage.convertToFormat(format); // keeps the picture
    }
    if (m_nPlotLanguage != g_bChinese)
        m_bPlotDirty = true;
    if (m_bPlotDirty) {
        m_nPlotLanguage = g_bChinese;
        QPainter ip(&m_PlotImage);
        // Everything is placed in the control's pixels; the image holds the plot only.
        ip.translate(-plot.left, -plot.top);
        RenderPlot(ip);
        m_bPlotDirty = false;
    }
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(plot.left, plot.top), m_PlotImage);
    p.restore();
}

void CFStatic::RenderFrame(QPainter& p) const
{
    // The black rounded frame around the plot; the plot image covers the rest. Only the
    // four corners need antialiasing, the strips are plain fills.
    const QRect all = rect();
    const QRect plot = ToQRect(m_Layout.plot);
    constexpr int r = kFrameCornerDiameter / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int w = all.width();
    const int h = all.height();
    const int top = std::max(plot.top(), r);
    const int bottom = std::min(plot.bottom() + 1, h - r);
    p.fillRect(QRect(r, 0, w - 2 * r, top), kFrameFill);
    p.fillRect(QRect(0, r, w, top - r), kFrameFill);
    p.fillRect(QRect(r, bottom, w - 2 * r, h - bottom), kFrameFill);
    p.fillRect(QRect(0, bottom, w, h - r - bottom), kFrameFill);
    p.fillRect(QRect(0, top, plot.left(), bottom - top), kFrameFill);
    p.fillRect(QRect(plot.right() + 1, top, w - plot.right() - 1, bottom - top), kFrameFill);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kFrameFill);
    for (const QPoint& c : {QPoint(0, 0), QPoint(w - 2 * r, 0), QPoint(0, h - 2 * r), QPoint(w - 2 * r, h - 2 * r)})
        p.drawEllipse(QRect(c, QSize(2 * r, 2 * r)));
    p.setRenderHint(QPainter::Antialiasing, false);

    p.setPen(kAxisText);
    p.setFont(m_AxisFont);
    for (const AxisText& t : m_AxisTexts)
        p.drawStaticText(t.at, t.text);
    p.restore();
}

void CFStatic::PrepareAxisTexts()
{
    const QFont& font = m_AxisFont;
    m_AxisTexts.clear();
    auto add = [&](const CAxisLabel& l) {
        AxisText t;
        t.text.setText(QString::fromLatin1(l.text));
        t.text.setTextFormat(Qt::PlainText);
        t.text.prepare(QTransform(), font);
        t.at = QPoint(l.x, l.y);
        m_AxisTexts.push_back(t);
    };
    for (const CAxisLabel& l : GraphGainLabels(m_Layout.client, m_Layout.plot))
        add(l);
    for (const CAxisLabel& l : GraphFreqLabels(m_Layout.plot))
        add(l);
}

void CFStatic::RenderGrid(QPainter& p) const
{
    // One-pixel lines as one-pixel fills: the same pixels, without the line rasteriser.
    const CRect& plot = m_Layout.plot;
    for (int i = 1; i < kGraphGridLines; ++i)
        p.fillRect(QRect(m_Layout.gridX[i], plot.top, 1, plot.Height()), kGridLine);
    for (int i = 1; i <= kGraphGainSteps; ++i)
        p.fillRect(QRect(plot.left, GraphGridRow(plot, i), plot.Width(), 1), kGridLine);
}

void CFStatic::RenderCurve(QPainter& p, const CChannelCurve& curve, CArgb colour, bool bezier) const
{
    const CCurvePointF* pts = curve.GetPointsF();
    QPainterPath path;
    if (bezier) {
        path.moveTo(pts[0].x, pts[0].y);
        for (int k = 1; k + 2 < kGridPoints; k += 3)
            path.cubicTo(pts[k].x, pts[k].y, pts[k + 1].x, pts[k + 1].y, pts[k + 2].x, pts[k + 2].y);
    }
    // No clip of its own: the plot image that this draws into ends at the plot's edges.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(ToQColor(colour), kCurvePenWidth);
    p.setBrush(Qt::NoBrush);
    if (bezier) {
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(path);
    } else if (colour.a == 255) {
        // An opaque curve goes out as its 240 segments: the raster engine draws separate
        // antialiased lines several times faster than it strokes one polyline, and square
        // caps close the joints (neighbouring points are only 1/24 octave apart).
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        // Steep crossover slopes leave the plot far below its edge; only the part of a
        // segment within reach of the plot is drawn, cut where it leaves (same slope).
        const double top = m_Layout.plot.top - kCurvePenWidth;
        const double bottom = m_Layout.plot.bottom + kCurvePenWidth;
        QLineF segments[kGridPoints - 1];
        int count = 0;
        for (int i = 0; i + 1 < kGridPoints; ++i) {
            QLineF l(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
            if (ClipToRows(l, top, bottom))
                segments[count++] = l;
        }
        p.drawLines(segments, count);
    } else {
        // A translucent curve would show its overlapping caps: one stroke.
        pen.setJoinStyle(Qt::BevelJoin);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        QPointF line[kGridPoints];
        for (int i = 0; i < kGridPoints; ++i)
            line[i] = QPointF(pts[i].x, pts[i].y);
        p.drawPolyline(line, kGridPoints);
    }
    p.restore();
}

void CFStatic::RenderBypassOverlay(QPainter& p) const
{
    const bool chinese = g_bChinese != 0;
    const QString text = QString::fromUtf8(chinese ? kBypassChinese : kBypassEnglish);
    const QFont f = FontForText(text, kBypassEmSize);
    const QFontMetricsF fm(f);
    const double cx = m_Layout.plot.Width() / 2;
    const double top = m_Layout.plot.Height() / 3;
    QPainterPath path;
    path.addText(cx - fm.horizontalAdvance(text) / 2.0, top + fm.ascent(), f, text);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    for (int w = 1; w <= kBypassHaloStrokes; ++w) {
        QPen pen(kBypassHalo, w);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(path);
    }
    p.fillPath(path, kBypassFill);
    p.restore();
}

void CFStatic::RenderMarkers(QPainter& p, const Subject& s)
{
    p.save();
    p.setFont(m_MarkerFont);
    const CFilter* lit = HighlightedItem();
    const QColor channel = ToOpaque(s.colour);
    const int n = ItemCount();
    for (int i = n - 1; i >= 0; --i) {
        CFilter* f = Item(i);
        if (!f)
            continue;
        const QStaticText* text = nullptr;
        if (f->GetType() == CFilter::kHighPass)
            text = &m_MarkerHigh;
        else if (f->GetType() == CFilter::kLowPass)
            text = &m_MarkerLow;
        else if (i < static_cast<int>(m_MarkerTexts.size()))
            text = &m_MarkerTexts[i];
        else
            continue;
        const CRect& h = f->GetHandleRect();

        // A badge under the number shows where the handle is and what it does: filled in
        // the channel's colour when it is the band in hand, dimmed while it does nothing.
        const bool active = f == lit || f == m_pCurItem;
        const bool idle = f->IsBypassed() && !IsCrossover(f);
        const Badge& badge = active ? ActiveBadge(channel) : idle ? m_BadgeIdle : m_BadgeNormal;
        p.drawImage(QPoint(h.left, h.top), IsCrossover(f) ? badge.square : badge.disc);

        const QSizeF ts = text->size();
        double x = h.left;
        switch (GraphMarkerAlign(h, m_Layout.plot, f->GetFrequency())) {
        case MarkerAlign::Left:
            x = h.left;
            break;
        case MarkerAlign::Right:
            x = h.right - ts.width();
            break;
        case MarkerAlign::Centre:
            x = h.left + (h.Width() - ts.width()) / 2.0;
            break;
        }
        const double y = h.top + (h.Height() - ts.height()) / 2.0;
        p.setPen(idle && !active ? kMarkerTextIdle : kMarkerText);
        p.drawStaticText(QPointF(x, y), *text);
    }
    p.restore();
}

CFStatic::Badge CFStatic::MakeBadge(const QColor& fill, const QColor& ring)
{
    Badge b;
    for (QImage* img : {&b.disc, &b.square}) {
        *img = QImage(kBadgeSize, kBadgeSize, QImage::Format_ARGB32_Premultiplied);
        img->fill(Qt::transparent);
        QPainter p(img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(ring, 1));
        p.setBrush(fill);
        const QRectF r(0.5, 0.5, kBadgeSize - 1.0, kBadgeSize - 1.0);
        if (img == &b.disc)
            p.drawEllipse(r);
        else
            p.drawRoundedRect(r, 3, 3);
    }
    return b;
}

const CFStatic::Badge& CFStatic::ActiveBadge(const QColor& channel)
{
    if (m_BadgeActive.disc.isNull() || m_BadgeActiveColour != channel.rgb()) {
        m_BadgeActive = MakeBadge(channel, kMarkerText);
        m_BadgeActiveColour = channel.rgb();
    }
    return m_BadgeActive;
}

void CFStatic::RenderBandwidthHandles(QPainter& p, const Subject& s) const
{
    if (!m_pCurItem || !IsParametricPeaking(m_pCurItem))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ToOpaque(s.colour), 1));
    p.setBrush(kBandArea);
    for (const CRect& r : {m_pCurItem->GetLowBandwidthRect(), m_pCurItem->GetHighBandwidthRect()})
        p.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    p.restore();
}

void CFStatic::RenderBandText(QPainter& p) const
{
    const CFilter* f = HighlightedItem();
    if (!f || f->GetLabel().empty())
        return;
    p.save();
    const QFont font = GraphFont(kLabelFontPixels);
    const QString text = QString::fromStdString(f->GetLabel());
    const QRect box = ToQRect(f->GetLabelRect());
    // A dark plate keeps the text readable over the curves and the grid.
    const QFontMetrics fm(font);
    QRect plate = fm.boundingRect(box, Qt::AlignCenter, text).adjusted(-6, -2, 6, 2);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kLabelPlate);
    p.drawRoundedRect(plate, 4, 4);
    p.setFont(font);
    p.setPen(kMarkerText);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void CFStatic::RenderPlot(QPainter& p)
{
    const CRect& plot = m_Layout.plot;
    const QRect qplot = ToQRect(plot);
    Lock lock(g_csSendQueue);
    const Subject s = CurrentSubject();

    if (m_nMode == kGraphModeEmpty || !s.bands) {
        p.fillRect(qplot, kFrameFill);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(kEmptyOutline, kEmptyOutlineWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(qplot.adjusted(0, 0, -1, -1));
        RenderGrid(p);
        if (m_pModel)
            for (int c = 0; c < 6; ++c)
                if (g_bCurveVisible[c])
                    if (CKTV_OutData* out = m_pModel->GetOutput(c))
                        RenderCurve(p, out->GetCurve(), out->GetCurveColorPlus(), false);
        return;
    }

    // 1. Plot background and outline.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(qplot, kFrameFill);
    p.setPen(QPen(kPlotOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(qplot.adjusted(0, 0, -1, -1));

    // 2. The highlighted band's area.
    if (const CFilter* h = HighlightedItem()) {
        const CPoint* poly = h->GetPolygon();
        QPointF pts[CFilter::kPolygonPoints];
        for (int i = 0; i < CFilter::kPolygonPoints; ++i)
            pts[i] = QPointF(poly[i].x, poly[i].y);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(kBandArea, 1));
        p.setBrush(kBandArea);
        p.drawPolygon(pts, CFilter::kPolygonPoints);
        p.restore();
    }

    // 3, 4. Grid.
    RenderGrid(p);

    // 5. Other output channels that are switched on (the selected one follows on top).
    const bool output = m_nMode == kGraphModeOutput;
    if (m_pModel)
        for (int c = 0; c < 6; ++c)
            if (g_bCurveVisible[c])
                if (CKTV_OutData* out = m_pModel->GetOutput(c); out && !IsShownChannel(out))
                    RenderCurve(p, out->GetCurve(), out->GetCurveColorPlus(), false);

    // 6. The selected channel on top, and the bypass overlay.
    RenderCurve(p, *s.curve, s.colourPlus, !output);
    if (output && m_bAllBypassed)
        RenderBypassOverlay(p);

    // 7 - 9. Markers, bandwidth handles, band text.
    RenderMarkers(p, s);
    RenderBandwidthHandles(p, s);
    RenderBandText(p);
}
