/*
 * Builds a dialog from template rectangles and keeps the index of the chosen radio button. The
 * constructor only lays out and wires the controls, leaving them without text. Each show event
 * goes back to the first radio and calls OnInitDialog, where a derived class supplies the texts
 * through SetTexts. Clicks then update the index that Reference returns, so it can still be read
 * after the dialog has ended.
 */
#include "view/ReferenceChoiceDlg.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "controls/ControlFonts.h"
#include "controls/ControlMessages.h"

CReferenceChoiceDlg::CReferenceChoiceDlg(QWidget* parent, QSize templateSize, int fontPoints,
                                         const CTemplateItem& question,
                                         const std::vector<CTemplateItem>& radios,
                                         const CTemplateItem& ok, const CTemplateItem& cancel)
    : QDialog(parent), m_units(dlu::ArialBaseUnits(fontPoints))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(dlu::Size(templateSize.width(), templateSize.height(), m_units));
    // SetTexts reads the pixel size back from this font, so the size is given in pixels rather
    // than points.
    setFont(ArialFont(dlu::PointsToPixels(fontPoints)));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(227, 228, 238));
    setPalette(pal);

    m_pQuestion = new QLabel(this);
    m_pQuestion->setTextFormat(Qt::PlainText);
    m_pQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(m_pQuestion, question);

    m_pRadios = new QButtonGroup(this);
    for (size_t i = 0; i < radios.size(); ++i) {
        auto* radio = new QRadioButton(this);
        Place(radio, radios[i]);
        // The explicit id makes idClicked deliver the position in m_radios; without one Qt would
        // hand out negative ids.
        m_pRadios->addButton(radio, static_cast<int>(i));
        m_radios.push_back(radio);
    }
    // A click chooses at once, as the dialog's data exchange did.
    connect(m_pRadios, &QButtonGroup::idClicked, this, [this](int index) { m_nReference = index; });

    m_pOk = new QPushButton(this);
    m_pOk->setDefault(true);
    Place(m_pOk, ok);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    m_pCancel = new QPushButton(this);
    // Otherwise Cancel would take over as the default button while it has the focus.
    m_pCancel->setAutoDefault(false);
    Place(m_pCancel, cancel);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CReferenceChoiceDlg::Place(QWidget* w, const CTemplateItem& item)
{
    SetCtrlId(w, item.id);
    w->setGeometry(dlu::Rect(item.x, item.y, item.w, item.h, m_units));
}

QWidget* CReferenceChoiceDlg::Control(int id) const
{
    // The search includes nested children and stops at the first match, so an id must be unique
    // within the dialog.
    for (QWidget* w : findChildren<QWidget*>())
        if (CtrlId(w) == id)
            return w;
    return nullptr;
}

QAbstractButton* CReferenceChoiceDlg::Radio(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_radios.size()))
        return nullptr;
    return m_radios[static_cast<size_t>(index)];
}

void CReferenceChoiceDlg::SetTexts(const QString& caption, const QString& question,
                                   const std::vector<QString>& radios, const QString& ok,
                                   const QString& cancel)
{
    setWindowTitle(caption);
    // Chinese texts get the CJK family first, so no fallback search decides their look.
    const int px = font().pixelSize();
    auto show = [px](auto* w, const QString& text) {
        w->setText(text);
        w->setFont(FontForText(text, px));
    };
    show(m_pQuestion, question);
    // The shorter list ends the loop: two texts for three radios leave the third radio unchanged.
    for (size_t i = 0; i < radios.size() && i < m_radios.size(); ++i)
        show(m_radios[i], radios[i]);
    show(m_pOk, ok);
    show(m_pCancel, cancel);
}

void CReferenceChoiceDlg::showEvent(QShowEvent* event)
{
    // setChecked does not emit idClicked, so the index is reset by hand to agree with the first
    // radio.
    m_nReference = 0;
    if (!m_radios.empty())
        m_radios.front()->setChecked(true);
    OnInitDialog();
    QDialog::showEvent(event);
}

void CReferenceChoiceDlg::keyPressEvent(QKeyEvent* event)
{
    // QDialog would click the default button on Enter and reject on Escape, so these keys must not
    // reach its handler.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
