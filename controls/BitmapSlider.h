#pragma once
// The vertical fader of the tuning windows, drawn from a track and a thumb bitmap (each
// with an optional second look). It keeps an integer position within a range and shows
// the inverted value, top = highest. Moves are posted to the parent as WM_SLIDER_MOVING
// (at most every 50 ms while dragged) and WM_SLIDER_MOVED (release, key, wheel), each
// only with a position the parent has not heard of yet.

#include <QImage>
#include <QWidget>

#include <memory>

#include "controls/LinkedFocus.h"
#include "controls/RepeatTimer.h"
#include "controls/SliderGeometry.h"
#include "platform/Types.h"

class CBitmapSlider : public QWidget, public CLinkedFocus {
    Q_OBJECT
public:
    static constexpr int kMoveTimerMs = 50;
    static constexpr double kDisabledOpacity = 0.4;
    static constexpr uint32_t kKeyFromPixel = 0xFF000000; // key colour read from (x, y)

    explicit CBitmapSlider(QWidget* parent = nullptr);
    ~CBitmapSlider() override;

    BOOL SetTrackBitmaps(unsigned trackId, unsigned activeTrackId, BOOL transparent,
                         uint32_t keyColour = kKeyFromPixel, int x = 0, int y = 0);
    BOOL SetThumbBitmaps(unsigned thumbId, unsigned activeThumbId, BOOL transparent,
                         uint32_t keyColour = kKeyFromPixel, int x = 0, int y = 0);
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void SetMargins(int left, int top, int right, int bottom);
    void SetPos(int p);
    int GetPos() const { return m_nPos; }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    void SetPageSize(int page) { m_nPage = page; }
    void SetValue(int v);
    int GetValue() const { return m_nMax - m_nPos; }
    void SetFrequency(int f);
    void SetValueMode(int mode) { m_nValueMode = mode; }
    // The edit of the fader's value, highlighted while the fader has the focus.
    void SetLinkedEdit(CLinkedFocus* edit);
    void SetActive(BOOL on);
    BOOL IsActive() const { return m_bFocused; }
    void PartnerFocusChanged(BOOL focused) override { SetActive(focused); }
    QObject* FocusObject() override { return this; }
    BOOL IsDragging() const { return m_bDragging; }

    // Thumb centre pixel of the current position (along the travel).
    int ThumbCentre() const;
    SliderTravel Travel() const;

public slots:
    // WM_SLIDER_FOCUS: the output page moves the focus between band faders.
    void OnSliderFocus();

signals:
    // A posted notice: (message, control id, position).
    void Posted(unsigned message, int wParam, int lParam);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Posts the notice when the position differs from the one the parent last heard of
    // or set.
    void Post(unsigned message);
    // A move by the user: the parent hears of it through the next notice.
    void MoveTo(int p);
    void OnMoveTimer();
    int Along(const QPoint& p) const { return m_bVertical ? p.y() : p.x(); }

    CFocusLink m_linkedEdit;
    int m_nValueMode = 0;
    int m_nMax = 100;
    int m_nMin = 0;
    int m_nPos = 0;
    int m_nReportedPos = 0; // the position the parent last set or was told
    int m_nPage = 20;
    int m_nTrackWidth = 0, m_nTrackHeight = 0;
    int m_nThumbWidth = 0, m_nThumbHeight = 0;
    int m_nMarginLeft = 0, m_nMarginRight = 0, m_nMarginTop = 0, m_nMarginBottom = 0;
    int m_nGrabOffset = 0;
    BOOL m_bMovingMark = FALSE;
    BOOL m_bVertical = TRUE;
    BOOL m_bTrackActive = FALSE, m_bThumbActive = FALSE;
    BOOL m_bTrackTransparent = FALSE, m_bThumbTransparent = FALSE;
    BOOL m_bThumbLoaded = FALSE, m_bTrackLoaded = FALSE;
    BOOL m_bDragging = FALSE;
    BOOL m_bFocused = FALSE;
    QImage m_track, m_activeTrack, m_thumb, m_activeThumb;
    std::unique_ptr<CRepeatTimer> m_moveTimer;
};

// Turns the key-coloured pixels of a skin transparent (the mask of a transparent bitmap).
// keyColour kKeyFromPixel takes the colour of pixel (x, y).
QImage MaskKeyColour(const QImage& src, uint32_t keyColour, int x, int y);
