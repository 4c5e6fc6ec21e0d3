/*
 * Gives a radio button a see-through background and routes its text colour through the palette.
 */
#include "controls/ButtonRadio.h"

#include <QPalette>

#include "controls/ControlFonts.h"

CButtonRadio::CButtonRadio(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    setFont(FontForText(text, 13));
    // Needed even for the default black, since this call also makes the palette's Window role
    // transparent.
    SetTextColor(m_textColour);
}

void CButtonRadio::SetTextColor(const QColor& colour)
{
    m_textColour = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    pal.setColor(QPalette::Window, Qt::transparent);
    setPalette(pal);
}
