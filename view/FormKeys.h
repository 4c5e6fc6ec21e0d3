#pragma once
// The main form's key and mouse pre-translation, ahead of every widget of its window:
// Enter and Escape move the focus to the form, so that a numeric edit commits and
// nothing closes; Tab goes from the page's tab to the page, from CH6's delay to the tab,
// and from the page's last band gain to CH1's gain; a left press first takes the focus
// from an edit being typed in, so that it commits before the press is handled. The
// output page handles its own Enter and Escape.

#include <QObject>
#include <QPointer>

class QWidget;

class CFormKeys : public QObject {
    Q_OBJECT
public:
    // form: the main form; its widgets and those of the page are watched.
    explicit CFormKeys(QWidget* form);
    ~CFormKeys() override;

    // The widgets the Tab routes lead to and from.
    void SetTabTargets(QWidget* pageTab, QWidget* page, QWidget* firstGainEdit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnKey(QWidget* target, int key);
    bool IsFormWidget(const QWidget* w) const;
    bool IsPageWidget(const QWidget* w) const;

    QWidget* m_pForm;
    QPointer<QWidget> m_pTab;
    QPointer<QWidget> m_pPage;
    QPointer<QWidget> m_pFirstGain;
};
