/*
 * Keeps a control's id in a widget property and sends message texts to an installed sink, or to a
 * modal box while none is set.
 */
#include "controls/ControlMessages.h"

#include <QMessageBox>
#include <QVariant>

namespace {
const char* const kCtrlIdProperty = "r4mCtrlId";
ControlMessageSink& Sink()
{
    static ControlMessageSink sink;
    return sink;
}
} // namespace

void SetCtrlId(QWidget* w, int id)
{
    w->setProperty(kCtrlIdProperty, id);
}

int CtrlId(const QWidget* w)
{
    const QVariant v = w ? w->property(kCtrlIdProperty) : QVariant();
    // A null widget or an unset property reads as id 0.
    return v.isValid() ? v.toInt() : 0;
}

void SetControlMessageSink(ControlMessageSink sink)
{
    Sink() = std::move(sink);
}

void ShowControlMessage(QWidget* parent, const QString& text)
{
    if (Sink()) {
        Sink()(parent, text);
        return;
    }
    QMessageBox::information(parent, QString(), text, QMessageBox::Ok);
}
