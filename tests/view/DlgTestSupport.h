#pragma once
// A connected program for the dialog tests: the in-process simulator on USB, a model
// and a link session with short waits, and the globals the dialogs touch put back
// after each test. Dialog messages are collected instead of shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "view/NoticeOwner.h"
#include "view/WindowLook.h"
#include "link/LinkSession.h"
#include "link/Transport.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "platform/Settings.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "tests/view/ViewTestSupport.h"
#include "view/dialogs/DialogMessages.h"

namespace dlgtest {

using viewtest::kPatienceMs;
using viewtest::SpinUntil;

// Types text into a widget a key at a time, Chinese characters as the keys of an input
// method give them.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        const int key = c.unicode() < 0x80 ? static_cast<int>(c.toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

class ConnectedDialogTest : public ::testing::Test {
protected:
    ConnectedDialogTest()
    {
        SetSettingsStore(std::make_shared<CMemorySettings>());
        InitDefaultData();
        CreateSharedFonts();
        g_bChinese = 0;
        g_nTransport = TRANSPORT_USB_HID;
        session = std::make_unique<CLinkSession>(model, viewtest::QuickTimings());
        SetDialogMessageSink({[this](const QString& text) { notes << text; },
                              [this](const QString& text) {
                                  questions << text;
                                  return answer;
                              }});
    }
    ~ConnectedDialogTest() override
    {
        session.reset(); // the worker stops before the simulator goes
        SetDialogMessageSink({});
        g_bChinese = m_chinese;
        g_pNoticeOwner = nullptr;
        for (int i = 0; i < kOutputChannels; ++i)
            g_LinkGroup[i] = i;
    }

    // Connects over USB and waits until the whole image was read.
    void Connect()
    {
        session->ConnectButton();
        ASSERT_TRUE(SpinUntil([] { return g_bOnline.load() == 1; })) << "the simulated device did not connect";
    }

    // Waits until the batch or read in flight is over (the device has everything).
    static bool WaitForBatchEnd() { return SpinUntil([] { return g_bBulkTransfer.load() == 0 && g_bOnline == 1; }); }

    viewtest::CLinkGlobalsGuard globals; // first: put back last
    devsim::CDevSim sim;
    devsim::CDevSimHidScope usb{sim};
    CKTV_Data model;
    std::unique_ptr<CLinkSession> session;
    QStringList notes;
    QStringList questions;
    bool answer = true;

private:
    int m_chinese = g_bChinese;
};

} // namespace dlgtest
