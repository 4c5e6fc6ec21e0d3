/*
 * Turns link alerts and firmware status codes into Chinese or English text. LinkAlertText chooses
 * by the alert's kind, and by transport, version digits or file error where the kind needs them.
 * No function here keeps state, and the const char* results point to string literals, so they stay
 * valid for the whole run. For an unknown value LinkAlertText returns an empty string and
 * FirmwareStatusString returns null.
 */
#include "view/LinkTexts.h"

#include "link/Transport.h"

namespace {

// One text in both languages. The English one may be null in pairs that FirmwareStatusString uses;
// LinkAlertText needs both, since a std::string cannot be built from a null pointer.
struct Words {
    const char* chinese;
    const char* english;
};

const char* Pick(const Words& w, bool chinese) { return chinese ? w.chinese : w.english; }

// The English text is the same for every transport; the Chinese one names the cable to check for
// COM and USB. A transport that is neither network nor COM gets the USB wording.
Words ConnectFailedWords(int transport)
{
    switch (transport) {
    case TRANSPORT_NETWORK:
        return {"     连接失败!    ", "Connection failure!"};
    case TRANSPORT_COM_PORT:
        return {"连接失败  请检查COM线缆是否插好或重启计算机和设备后再尝试连接!", "Connection failure!"};
    default:
        return {"连接失败  请检查USB线缆是否插好或重启计算机和设备后再尝试连接!", "Connection failure!"};
    }
}

// A character that is not a digit counts as 0, so the version comparison gets a number from 0 to
// 9.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

std::string VersionMismatchText(const LinkAlert& alert, bool chinese)
{
    const int program = DigitValue(alert.programDigit);
    const int device = DigitValue(alert.deviceDigit);
    // The higher of the two digits names the range. Program '2' with device '1' asks for a device
    // from V2.01 to V2.99; program '2' with device '3' asks for software from V3.01 to V3.99.
    // Equal digits would take the second text.
    if (device < program) {
        const std::string p = std::to_string(program);
        return chinese ? "设备版本比PC软件版本号低，只有版本号为“R4M-T-V" + p + ".01到R4M-T-V" + p
                             + ".99”之间的设备才能和该版本的PC软件连接。"
                       : " If device version is lower than the software version, only the device at version, R4M-T-V"
                             + p + ".01 to R4M-T-V" + p + ".99, can be connected with this software.";
    }
    const std::string d = std::to_string(device);
    return chinese ? "PC软件版本比设备版本号低，只有版本号为“R4M-T-V" + d + ".01到R4M-T-V" + d
                         + ".99”之间的PC软件才能和该版本的设备连接。"
                   : " If software version is lower than the device version, only the software at version, R4M-T-V" + d
                         + ".01 to R4M-T-V" + d + ".99, can be connected with this device.";
}

} // namespace

std::string LinkAlertText(const LinkAlert& alert, bool chinese)
{
    switch (alert.kind) {
    case LinkAlertKind::ConnectFailed:
        return Pick(ConnectFailedWords(alert.transport), chinese);
    case LinkAlertKind::VersionMismatch:
        return VersionMismatchText(alert, chinese);
    case LinkAlertKind::DataError:
        return "数据错误!"; // Chinese in both languages
    case LinkAlertKind::NeedsFirmware:
        return Pick({"设备异常 请更新固件!!", "Please Update the Firmware!"}, chinese);
    case LinkAlertKind::ComOpenFailed:
        return Pick({"不能打开串口!", "Unable to open COM-port!"}, chinese);
    case LinkAlertKind::UpdateDone:
        return Pick({"固件更新完成!", "Update successfully!"}, chinese);
    case LinkAlertKind::UpdateFailed:
        return Pick({"更新固件失败！", "The firmware update failed"}, chinese);
    case LinkAlertKind::FirmwareFileBad:
        if (alert.fileError == FirmwareFileError::OpenFailed)
            return Pick({"Hex文件错误!", "Hex File error!"}, chinese);
        return "更新文件错误！"; // Chinese in both languages
    }
    return {};
}

bool IsSelfClosingAlert(const LinkAlert& alert)
{
    return alert.kind == LinkAlertKind::ConnectFailed && alert.transport == TRANSPORT_USB_HID;
}

const char* FirmwareStatusString(FirmwareStatusText text, bool chinese)
{
    switch (text) {
    case FirmwareStatusText::ConnectedUsb: return Pick({"连接Usb", "Connected Usb"}, chinese);
    case FirmwareStatusText::Erasing: return Pick({"擦除中......", "Erasing......"}, chinese);
    // This status and the next have no English text: the result is null, so a caller must test it
    // before use.
    case FirmwareStatusText::UpdateStarted: return Pick({"固件开始更新", nullptr}, chinese);
    case FirmwareStatusText::Transferring: return Pick({"数据传输", nullptr}, chinese);
    case FirmwareStatusText::Programming: return Pick({"数据传输", "Programming......"}, chinese);
    case FirmwareStatusText::DspStarted: return Pick({"DSP更新开始", "Programming......"}, chinese);
    case FirmwareStatusText::DspDone: return Pick({"DSP更新完成!", "DSP end of the update!"}, chinese);
    case FirmwareStatusText::UpdateDone: return Pick({"更新完成!", "Update successfully!"}, chinese);
    }
    return nullptr;
}
