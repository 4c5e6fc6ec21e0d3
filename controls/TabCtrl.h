#pragma once
// The owner-drawn tab row of the main form. CBaseTabCtrl holds the mechanics (draw modes,
// painting order, the background around the tabs, the cursor rule); CEnTabCtrl the look
// (colour blends and vertical gradients, its own font).

#include <QFont>
#include <QStringList>
#include <QWidget>

#include "controls/ColourMath.h"
#include "platform/Types.h"

class CBaseTabCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabHeight = 24;

    explicit CBaseTabCtrl(int drawMode = 0, QWidget* parent = nullptr);

    void SetBackColor(ColourRef colour);
    ColourRef BackColor() const { return m_back; }
    BOOL SetDrawMode(int mode);
    int DrawMode() const { return m_nDrawMode; }

    int InsertItem(int index, const QString& text);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
    int GetCurSel() const { return m_nCurSel; }
    int SetCurSel(int index); // no notice, as the tab control's own call
    QRect GetItemRect(int index) const;
    QRect GetDisplayRect() const;
    QString ItemText(int index) const { return m_tabs.value(index); }
    // A fixed tab size; a width or height not above 0 keeps the size taken from the text.
    void SetItemSize(int width, int height);
    BOOL HandFlag() const { return m_bHand; }

signals:
    void SelChange(int index); // TCN_SELCHANGE

protected:
    struct DrawItem {
        int index;
        QRect rect;
        bool selected;
    };
    virtual void DrawItemTab(QPainter& p, const DrawItem& item);
    virtual void DrawPaneBorder(QPainter& p, const QRect& pane);
    virtual void DrawTabBorder(QPainter& p, const DrawItem& item);
    virtual ColourRef GetTabFillColor(bool selected) const;
    virtual ColourRef GetTabTextColor(bool selected) const;
    ColourRef ButtonFace() const;

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

    ColourRef m_back = kTabNoBackColour;
    int m_nDrawMode = 0;
    BOOL m_bHand = FALSE;
    QStringList m_tabs;
    int m_nCurSel = -1;
    QFont m_tabFont;
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
};

class CEnTabCtrl : public CBaseTabCtrl {
    Q_OBJECT
public:
    explicit CEnTabCtrl(QWidget* parent = nullptr);
    static void SetCustomLook(BOOL enable, int flags);
    static int LookFlags();
    int LastItem() const { return m_nLastItem; }

protected:
    void DrawItemTab(QPainter& p, const DrawItem& item) override;
    void DrawPaneBorder(QPainter& p, const QRect& pane) override;
    void DrawTabBorder(QPainter& p, const DrawItem& item) override;
    ColourRef GetTabFillColor(bool selected) const override;
    ColourRef GetTabTextColor(bool selected) const override;

private:
    TabColourContext Context() const;
    int m_nLastItem = 3;
};
