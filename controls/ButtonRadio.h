#pragma once
// A radio button drawn over a skinned dialog: transparent background, settable text colour.

#include <QColor>
#include <QRadioButton>

class CButtonRadio : public QRadioButton {
    Q_OBJECT
public:
    explicit CButtonRadio(const QString& text = QString(), QWidget* parent = nullptr);
    void SetTextColor(const QColor& colour);
    QColor TextColor() const { return m_textColour; }

private:
    QColor m_textColour{0, 0, 0};
};
