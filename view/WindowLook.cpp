/*
 * Makes the shared fonts and the background brush, which stay default-constructed until
 * CreateSharedFonts fills them.
 */
#include "view/WindowLook.h"

QFont g_fontArial14;
QFont g_fontArial16;
QBrush g_brDialogBack;

QFont UiFont(int pixelSize, bool chinese, int weight)
{
    QFont f;
    // Qt tries the families in order, so the first one decides the look of characters that both
    // contain.
    if (chinese)
        f.setFamilies({QString::fromLatin1(kCjkFamily), QString::fromLatin1(kLatinFamily)});
    else
        f.setFamilies({QString::fromLatin1(kLatinFamily), QString::fromLatin1(kCjkFamily)});
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleHint(QFont::SansSerif);
    return f;
}

void CreateSharedFonts()
{
    g_fontArial14 = UiFont(14, false);
    g_fontArial16 = UiFont(16, false);
    g_brDialogBack = QBrush(QColor::fromRgb(kDialogBackRgb));
}

QBrush DialogBackBrush()
{
    // A default-constructed QBrush has the style NoBrush, which marks it as not built yet.
    if (g_brDialogBack.style() == Qt::NoBrush)
        return QBrush(QColor::fromRgb(kDialogBackRgb));
    return g_brDialogBack;
}
