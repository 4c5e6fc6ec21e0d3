// The words of the link's alerts and the firmware status line, in both languages.
#include <gtest/gtest.h>

#include "link/Transport.h"
#include "view/LinkTexts.h"

namespace {

// Fills in the kind and the transport; the other fields keep the defaults of LinkAlert, and a test
// that needs a file error or version digits sets them itself. The transport defaults to USB.
LinkAlert Alert(LinkAlertKind kind, int transport = TRANSPORT_USB_HID)
{
    LinkAlert a;
    a.kind = kind;
    a.transport = transport;
    return a;
}

TEST(LinkTexts, AlertsAreWordedByKindTransportAndLanguage)
{
    // Two alerts of the same kind differ just in fileError, which shows that the error picks the
    // wording: OpenFailed has an English text, BadMagic reads in Chinese in both languages.
    LinkAlert hexFile = Alert(LinkAlertKind::FirmwareFileBad);
    hexFile.fileError = FirmwareFileError::OpenFailed;
    LinkAlert badFile = Alert(LinkAlertKind::FirmwareFileBad);
    badFile.fileError = FirmwareFileError::BadMagic;
    // Both columns are compared character by character, including the padding spaces of the
    // network row and the full-width exclamation marks. The one row that closes by itself is a
    // failed connection over USB; rows such as DataError also carry the USB transport and stay
    // open, so the kind and the transport decide together.
    const struct {
        LinkAlert alert;
        const char* chinese;
        const char* english;
        bool selfClosing;
    } cases[] = {
        {Alert(LinkAlertKind::ConnectFailed, TRANSPORT_USB_HID),
         "连接失败  请检查USB线缆是否插好或重启计算机和设备后再尝试连接!", "Connection failure!", true},
        {Alert(LinkAlertKind::ConnectFailed, TRANSPORT_NETWORK), "     连接失败!    ", "Connection failure!", false},
        {Alert(LinkAlertKind::ConnectFailed, TRANSPORT_COM_PORT),
         "连接失败  请检查COM线缆是否插好或重启计算机和设备后再尝试连接!", "Connection failure!", false},
        {Alert(LinkAlertKind::DataError), "数据错误!", "数据错误!", false},
        {Alert(LinkAlertKind::NeedsFirmware), "设备异常 请更新固件!!", "Please Update the Firmware!", false},
        {Alert(LinkAlertKind::ComOpenFailed, TRANSPORT_COM_PORT), "不能打开串口!", "Unable to open COM-port!", false},
        {Alert(LinkAlertKind::UpdateDone), "固件更新完成!", "Update successfully!", false},
        {Alert(LinkAlertKind::UpdateFailed), "更新固件失败！", "The firmware update failed", false},
        {hexFile, "Hex文件错误!", "Hex File error!", false},
        {badFile, "更新文件错误！", "更新文件错误！", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkAlertText(c.alert, true), c.chinese);
        EXPECT_EQ(LinkAlertText(c.alert, false), c.english);
        EXPECT_EQ(IsSelfClosingAlert(c.alert), c.selfClosing) << c.english;
    }
}

TEST(LinkTexts, VersionMismatchNamesTheLowerSidesRange)
{
    LinkAlert older = Alert(LinkAlertKind::VersionMismatch);
    // The digits are characters, not numbers. With program '1' and device '0' the device is the
    // older side, and the range it must reach is built from the program's digit: V1.01 to V1.99.
    older.programDigit = '1';
    older.deviceDigit = '0';
    EXPECT_EQ(LinkAlertText(older, false),
              " If device version is lower than the software version, only the device at version, R4M-T-V1.01 to "
              "R4M-T-V1.99, can be connected with this software.");
    EXPECT_EQ(LinkAlertText(older, true),
              "设备版本比PC软件版本号低，只有版本号为“R4M-T-V1.01到R4M-T-V1.99”之间的设备才能和该版本的PC软件连接。");
    LinkAlert newer = older;
    // The program digit is still '1' from the copy, so now the program is the older side and the
    // range comes from the device's '2': V2.01 to V2.99.
    newer.deviceDigit = '2';
    EXPECT_EQ(LinkAlertText(newer, false),
              " If software version is lower than the device version, only the software at version, R4M-T-V2.01 to "
              "R4M-T-V2.99, can be connected with this device.");
    EXPECT_EQ(LinkAlertText(newer, true),
              "PC软件版本比设备版本号低，只有版本号为“R4M-T-V2.01到R4M-T-V2.99”之间的PC软件才能和该版本的设备连接。");
    // A device character that is no digit reads as version 0: the device is older.
    newer.deviceDigit = 'x';
    // With 'x' read as 0 against the program's '1', the wording is that of an older device; the
    // opening phrase is enough to tell the two apart.
    EXPECT_NE(LinkAlertText(newer, false).find("If device version is lower"), std::string::npos);
}

TEST(LinkTexts, FirmwareStatusLinesAndTheOnesWithoutEnglish)
{
    // A null return means there is no text to show, so a caller has to test for it before using
    // the pointer. Transferring and Programming share their Chinese text, yet just Programming has
    // an English one, so the two values cannot be merged.
    const struct {
        FirmwareStatusText text;
        const char* chinese;
        const char* english; // nullptr: the line keeps what it shows
    } cases[] = {
        {FirmwareStatusText::ConnectedUsb, "连接Usb", "Connected Usb"},
        {FirmwareStatusText::Erasing, "擦除中......", "Erasing......"},
        {FirmwareStatusText::UpdateStarted, "固件开始更新", nullptr},
        {FirmwareStatusText::Transferring, "数据传输", nullptr},
        {FirmwareStatusText::Programming, "数据传输", "Programming......"},
        {FirmwareStatusText::DspStarted, "DSP更新开始", "Programming......"},
        {FirmwareStatusText::DspDone, "DSP更新完成!", "DSP end of the update!"},
        {FirmwareStatusText::UpdateDone, "更新完成!", "Update successfully!"},
    };
    for (const auto& c : cases) {
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
        // addresses, which is what the null case below wants.
        EXPECT_STREQ(FirmwareStatusString(c.text, true), c.chinese);
        if (c.english)
            EXPECT_STREQ(FirmwareStatusString(c.text, false), c.english);
        else
            EXPECT_EQ(FirmwareStatusString(c.text, false), nullptr) << c.chinese;
    }
}

} // namespace
