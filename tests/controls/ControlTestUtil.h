#pragma once
// Tools of the widget tests: a shown, active top-level window to hold controls, and a
// recorder of posted notices.

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <tuple>
#include <vector>

struct PostedNotice {
    unsigned message;
    int wParam;
    int lParam;
};

class NoticeLog {
public:
    template <typename Control>
    void Listen(Control* c)
    {
        QObject::connect(c, &Control::Posted, [this](unsigned m, int w, int l) { notices.push_back({m, w, l}); });
    }
    int Count(unsigned message) const
    {
        int n = 0;
        for (const PostedNotice& p : notices)
            n += p.message == message;
        return n;
    }
    std::vector<PostedNotice> notices;
};

// Delivers the queued (posted) notices.
inline void DeliverPosted()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline void ShowActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w, 500);
}
