#pragma once
// The frequency-response graph: a logarithmic 20 Hz .. 20 kHz axis against -20 .. +20 dB,
// the selected channel's curve over the curves of the other channels that are switched
// on, a marker for every band and both crossovers, the highlighted band's area, its
// bandwidth handles and its text, and "All Bypass" when every filter is bypassed.
//
// It computes no response itself: the model keeps the curve points and, per filter, the
// handle rectangles, the area polygon and the label rectangle in this control's pixels.
// The graph hands the model its plot rectangle once, draws what the model holds, passes
// the pointer to the filters' drag routines, and tells its view about a change at most
// once per 50 ms.
//
// Its sources follow its three roles: FStatic.cpp the set-up, layout and redraw,
// FStaticDrawing.cpp the painting, FStaticMouse.cpp the hover and the drags.

#include <QImage>
#include <QStaticText>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "controls/GraphLayout.h"
#include "model/Globals.h"
#include "platform/Rect.h"
#include "platform/Types.h"

class CChannelCurve;
class CEffect_Data;
class CFilter;
class CKTVEQ;
class CKTV_Data;
class CKTV_OutData;
class CMIC_InData;
class CMusic_InData;
class CRepeatTimer;
class QPainter;

// Which output channels show their curve besides the selected one (the main view's curve
// buttons set them).
extern int g_bCurveVisible[6];

// Timer of the change notice.
inline constexpr int kGraphNotifyTimerMs = 50;

class CFStatic : public QWidget {
    Q_OBJECT
public:
    explicit CFStatic(QWidget* parent = nullptr);
    ~CFStatic() override;

    void SetNotifyView(QObject* view) { m_pNotifyView = view; }
    // Stores the model and lays the graph out in its present size.
    void SetModel(CKTV_Data* model);
    void ShowOutputChannel(int i);
    void ShowEffect();
    void ShowMicInput(int i);
    void ShowMusicInput(int i);
    void SetMode(int m);
    // highlight: a band 0..30, 31 the high-pass, 32 the low-pass, or -1 for the current item.
    void Redraw(int highlight);

    // Draws the whole control (frame and plot) as the screen shows it.
    void Render(QPainter& p);

    // State, for the view and for tests.
    int GetMode() const { return m_nMode; }
    int GetObjectCode() const { return m_nObjectCode; }
    CFilter* GetCurrentItem() const { return m_pCurItem; }
    int GetCurrentItemIndex() const { return m_nCurItemIndex; }
    int GetHighlight() const { return m_nHighlight; }
    BOOL IsHover() const { return m_bHover; }
    BOOL IsChangePending() const { return m_bChanged; }
    int GetLastDragResult() const { return m_nLastDragResult; }
    const CGraphLayout& Layout() const { return m_Layout; }
    const CRect& PlotRect() const { return m_Layout.plot; }

signals:
    // A posted notice (WM_GRAPH_CHANGED with the item index and the object code),
    // delivered from the event loop after the handler that raised it has returned.
    void Posted(unsigned message, int wParam, int lParam);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // What a page shows: its band list and its curve, with its colours.
    struct Subject {
        CKTVEQ* bands = nullptr;
        const CChannelCurve* curve = nullptr;
        CArgb colour{};
        CArgb colourPlus{};
    };

    void Layout();
    void OnNotifyTimer();
    Subject CurrentSubject() const;
    int ItemCount() const;
    CFilter* Item(int i) const;
    CFilter* HighlightedItem() const;
    bool PlotFollowsModel() const;
    // The output channel whose page is shown: computed and drawn once, last.
    bool IsShownChannel(const CKTV_OutData* out) const;
    void PrepareCurves();

    void BeginDragAt(CPoint p);
    void EndDrag();
    void HoverAndDrag(CPoint p);
    void ChangedStep(BOOL result);
    int PartnerFrequency(const CFilter* crossover) const;
    void UpdateCursorShape();

    void PrepareMarkers();
    void PrepareAxisTexts();
    void RenderFrame(QPainter& p) const;
    void RenderPlot(QPainter& p);
    void RenderGrid(QPainter& p) const;
    void RenderCurve(QPainter& p, const CChannelCurve& curve, CArgb colour, bool bezier) const;
    void RenderBypassOverlay(QPainter& p) const;
    void RenderMarkers(QPainter& p, const Subject& s);
    void RenderBandwidthHandles(QPainter& p, const Subject& s) const;
    void RenderBandText(QPainter& p) const;

    // A marker's badge, as a round band marker and as a square crossover marker.
    struct Badge {
        QImage disc;
        QImage square;
    };
    static constexpr int kBadgeSize = 16;
    static Badge MakeBadge(const QColor& fill, const QColor& ring);
    const Badge& ActiveBadge(const QColor& channel);

    QObject* m_pNotifyView = nullptr;
    CKTV_Data* m_pModel = nullptr;
    CEffect_Data* m_pEffect = nullptr;
    CMIC_InData* m_pCurMic = nullptr;
    CMusic_InData* m_pCurMusic = nullptr;
    CKTV_OutData* m_pCurOut = nullptr;
    CKTVEQ* m_pBandList = nullptr;
    CFilter* m_pCurItem = nullptr;
    CGraphLayout m_Layout;
    BOOL m_bHover = FALSE;
    int m_nLastDragResult = 0;
    BOOL m_bChanged = FALSE;
    int m_nCurItemIndex = 0;
    int m_nHighlight = -1;
    int m_nMode = kGraphModeEmpty;
    int m_nObjectKind = kObjectKindEffect;
    int m_nObjectCode = 0;
    bool m_bAllBypassed = false;

    std::unique_ptr<CRepeatTimer> m_pNotifyTimer;
    // The plot as last drawn: kept so that a page that must not change (view mode other
    // than 1 or 2) shows what it showed.
    QImage m_PlotImage;
    bool m_bPlotDirty = true;
    // The language the kept plot was drawn in: its texts follow a switch at the next paint.
    int m_nPlotLanguage = -1;
    // Axis texts and marker texts, laid out once.
    struct AxisText {
        QStaticText text;
        QPoint at;
    };
    std::vector<AxisText> m_AxisTexts;
    // A static text is drawn in the painter's font, whatever it was prepared with: these
    // are set on the painter before the texts are drawn.
    QFont m_AxisFont;
    QFont m_MarkerFont;
    std::array<QStaticText, 33> m_MarkerTexts;
    QStaticText m_MarkerHigh;
    QStaticText m_MarkerLow;
    Badge m_BadgeNormal;
    Badge m_BadgeIdle;
    Badge m_BadgeActive;
    QRgb m_BadgeActiveColour = 0;
};
