#pragma once
// The drop-down list button: a bitmap button showing the chosen entry, which opens a
// borderless list below (or above) itself. A choice or a wheel step is posted to the
// parent as WM_DROPLIST_SELECT (list id, index).

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QListWidget>
#include <QPointer>

#include <functional>
#include <vector>

#include "platform/Rect.h"
#include "platform/Types.h"

class CComBoxBtn;

// One entry's look.
struct CDropItemRecord {
    uint8_t header = 0; // 1: a group header, not choosable
    QColor text{255, 255, 255};
    QColor highlightedText{255, 255, 255};
};

class CDropListBox : public QListWidget {
    Q_OBJECT
public:
    static inline const QColor kBackColour{27, 34, 50};
    static inline const QColor kHighlightColour{13, 133, 138};
    static constexpr int kListId = 1825;

    explicit CDropListBox(QWidget* parent = nullptr);
    void AddItem(const QString& text, bool header = false);
    void ResetContent();
    // logicalHeight: the font's height as it was asked for (cell height); the item height.
    void SetListFont(const QFont& font, int logicalHeight = 0);
    void SetSelected(int index) { m_nRemembered = index; }
    // Makes index the current row without a selection signal and, when it exists, the
    // row an abandoned choice returns to; the row's text, empty when there is none.
    QString SelectQuietly(int index);
    int Remembered() const { return m_nRemembered; }
    int GroupCount() const { return m_nGroups; }
    int ItemHeight() const { return m_nItemHeight; }
    const CDropItemRecord& Record(int i) const { return m_records[static_cast<size_t>(i)]; }
    const QFont& ListFont() const { return m_font; }
    const QFont& BoldFont() const { return m_bold; }

signals:
    // LBN_SELCHANGE from the user; insidePopup tells where the pointer was.
    void UserSelChange(bool insidePopup);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    std::vector<CDropItemRecord> m_records;
    int m_nGroups = 0;
    int m_nRemembered = 0;
    bool m_bFontSet = false;
    QFont m_font;
    QFont m_bold;
    int m_nItemHeight = 16;
};

class CDropWnd : public QWidget {
    Q_OBJECT
public:
    // onChoose receives the chosen index (the WM_DROPLIST_SELECT the popup sent its owner).
    CDropWnd(QWidget* owner, std::function<void(int)> onChoose);
    CDropListBox* List() const { return m_pList; }
    bool IsShown() const { return isVisible(); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void OnSelChange(bool insidePopup);

    QWidget* m_pOwner;
    std::function<void(int)> m_onChoose;
    CDropListBox* m_pList;
};

// The self-drawn variant: a framed face in a normal or hover fill with an arrow and its
// caption, opening the same list; a choice is posted with its own control id.
class CDropButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CDropButton(QWidget* parent = nullptr);
    BOOL CreateDropList(int heightLimit = 130);
    void AddString(const QString& text);
    void SetCurSel(int index);
    int GetCurSel() const;
    void SetColors(const QColor& normal, const QColor& hover, const QColor& frame, const QColor& text);
    CDropWnd* Popup() const { return m_pPopup; }

signals:
    void Posted(unsigned message, int wParam, int lParam);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void OnChoose(int index);

    CDropWnd* m_pPopup = nullptr;
    int m_nHeightLimit = 130;
    bool m_bHover = false;
    QColor m_normal{40, 48, 66};
    QColor m_hover{13, 133, 138};
    QColor m_frame{90, 100, 122};
    QColor m_text{255, 255, 255};
};

class CComBoxBtn : public QAbstractButton {
    Q_OBJECT
public:
    explicit CComBoxBtn(QWidget* parent = nullptr);
    ~CComBoxBtn() override;

    void SetBitmaps(unsigned normalFace, unsigned hoverFace);
    BOOL CreateDropList(QWidget* parent, int listId);
    void AddString(const QString& text);
    void ResetContent();
    void SetCurSel(int index);
    int GetCurSel() const;
    int GetCount() const;
    void SetHoverFocus(BOOL on) { m_bHoverFocus = on; }
    void SetTextColors(const QColor& normal, const QColor& hover, const QColor& disabled);
    CDropWnd* Popup() const { return m_pPopup; }
    BOOL IsHover() const { return m_bHover; }
    CRect PopupRect() const { return m_popupRect; }
    int ListId() const { return m_nListId; }
    // The work area the popup must stay within (the screen's available area by default).
    void SetWorkArea(const CRect& area) { m_workArea = area; m_bWorkAreaSet = true; }

    // WM_DROPLIST_SELECT from the popup: an entry was chosen.
    void OnDropListSelect(int index);

signals:
    void Posted(unsigned message, int wParam, int lParam);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void OpenPopup();
    void Post(int index);

    unsigned m_nNormalFace = 0;
    unsigned m_nHoverFace = 0;
    QColor m_textColour{255, 255, 255};
    QColor m_hoverTextColour{255, 255, 255};
    QColor m_disabledTextColour{155, 155, 155};
    QFont m_font;
    QFont m_hoverFont;
    int m_nFontHeight = 14; // cell height of both fonts
    int m_nTextLeft = 5;
    int m_nTextRight = 20;
    BOOL m_bHover = FALSE;
    CDropWnd* m_pPopup = nullptr;
    int m_nListWidth = 0;
    int m_nHeightLimit = 130;
    int m_nListId = 0;
    CRect m_popupRect;
    int m_nWheel = 0;
    BOOL m_bHoverFocus = FALSE;
    QPoint m_lastMouse;
    CRect m_workArea;
    bool m_bWorkAreaSet = false;
};
